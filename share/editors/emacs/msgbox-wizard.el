;;; msgbox-wizard.el --- The message box wizard and msgbox-lsp in Emacs  -*- lexical-binding: t; -*-

;; Load this file from your init file:
;;   (load "/usr/share/tolva-msgbox/editors/emacs/msgbox-wizard.el")
;; M-x msgbox-wizard-region opens the message box wizard on the region (the
;; current line without one): Finish puts the wizard's text in its place,
;; Close leaves it as it was. With eglot, msgbox-lsp serves the Visual Basic
;; modes listed below (eglot runs one server for a mode: where another Visual
;; Basic server is set up for the same mode, choose one of them).

;;; Code:

(require 'subr-x)

(defgroup msgbox-wizard nil
  "The message box wizard on the code of a buffer."
  :group 'tools)

(defcustom msgbox-wizard-program "msgbox-wizard"
  "The message box wizard program."
  :type 'string)

(defun msgbox-wizard-region (start end)
  "Open the message box wizard on the text between START and END.
Finish replaces the text with the wizard's; Close leaves it unchanged."
  (interactive
   (if (use-region-p)
       (list (region-beginning) (region-end))
     (list (line-beginning-position) (line-beginning-position 2))))
  (let ((errors (make-temp-file "msgbox-wizard"))
        (output (generate-new-buffer " *msgbox-wizard*"))
        (coding-system-for-read 'utf-8-unix)
        (coding-system-for-write 'utf-8-unix))
    (unwind-protect
        (let ((status (call-process-region start end msgbox-wizard-program nil
                                           (list output errors) nil "--filter"))
              (message-text (with-temp-buffer
                              (insert-file-contents errors)
                              (string-trim (buffer-string)))))
          (cond
           ((eql status 0)
            (let ((text (with-current-buffer output (buffer-string))))
              (save-excursion
                (goto-char start)
                (delete-region start end)
                (insert text))))
           ((eql status 1)
            (unless (string-empty-p message-text)
              (message "%s" message-text)))
           (t
            (message "%s" (if (string-empty-p message-text)
                              (format "%s could not be run: %s" msgbox-wizard-program status)
                            message-text)))))
      (delete-file errors)
      (kill-buffer output))))

(with-eval-after-load 'eglot
  (add-to-list 'eglot-server-programs
               '((visual-basic-mode vbnet-mode vbscript-mode) . ("msgbox-lsp"))))

(provide 'msgbox-wizard)

;;; msgbox-wizard.el ends here
