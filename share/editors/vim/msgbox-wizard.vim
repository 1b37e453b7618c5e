" Tolva Message Box Wizard in Vim.
"
" :[range]MsgBoxWizard opens the message box wizard on the lines of the range
" (the current line without one): the message box in them, or a new one after
" them. Finish puts the wizard's text in place of the lines -- every line but
" the box's code as it was; Close leaves them as they are. Reading or writing
" a message the wizard gives goes to the message area, never into the buffer.
"
" Install: copy this file into ~/.vim/plugin/ (or source it from your vimrc).
" g:msgbox_wizard_program names the program when it is not on your PATH.

if exists('g:loaded_msgbox_wizard')
  finish
endif
let g:loaded_msgbox_wizard = 1

function! s:MsgBoxWizard(first, last) abort
  let l:program = get(g:, 'msgbox_wizard_program', 'msgbox-wizard')
  let l:errors = tempname()
  " The lines as the file holds them, each with its line break.
  let l:break = &fileformat ==# 'dos' ? "\r\n" : "\n"
  let l:input = join(getline(a:first, a:last), l:break) . l:break
  " The wizard's standard error goes to a file of its own, so that nothing
  " but its text reaches the buffer.
  let l:output = system(shellescape(l:program) . ' --filter 2>' . shellescape(l:errors), l:input)
  let l:status = v:shell_error
  let l:message = filereadable(l:errors) ? join(readfile(l:errors), ' ') : ''
  call delete(l:errors)
  if l:status == 0
    let l:lines = split(l:output, "\n", 1)
    if !empty(l:lines) && l:lines[-1] ==# ''
      call remove(l:lines, -1)
    endif
    if &fileformat ==# 'dos'
      call map(l:lines, {_, line -> substitute(line, '\r$', '', '')})
    endif
    let l:whole = a:first == 1 && a:last == line('$')
    execute 'silent ' . a:first . ',' . a:last . 'delete _'
    call append(a:first - 1, l:lines)
    " A range that was the whole buffer leaves one empty line behind.
    if l:whole
      silent $delete _
    endif
  elseif l:status == 1
    if !empty(l:message)
      echomsg l:message
    endif
  else
    echohl ErrorMsg
    echomsg empty(l:message) ? 'msgbox-wizard could not be run (status ' . l:status . ')' : l:message
    echohl None
  endif
endfunction

command! -range -bar MsgBoxWizard call s:MsgBoxWizard(<line1>, <line2>)
