-- msgbox.lua: the message box wizard and msgbox-lsp in Neovim (0.7 or later,
-- its built-in LSP client, no plugins).
--
--   require('msgbox').setup()        -- with this file on 'runtimepath' as lua/msgbox.lua
--   dofile('/usr/share/tolva-msgbox/editors/nvim/msgbox.lua').setup()
--
-- msgbox-lsp starts for Visual Basic files (*.bas, *.cls, *.frm, *.ctl, *.vbs
-- and the vb, vba and vbscript file types): hover on a MsgBox, diagnostics,
-- their quick fixes and the code actions "Edit message box..." and "Insert
-- message box..." (vim.lsp.buf.code_action()). :MsgBoxWizard on a range
-- (:12,20MsgBoxWizard, or on a visual selection) opens the wizard on those
-- lines through msgbox-wizard --filter and puts its text in their place on
-- Finish; Close leaves them as they were.
--
-- Options of setup{}: cmd (the server's command line, a list), wizard (the
-- wizard program), patterns, filetypes. By default both programs are the
-- ones installed with this file (<prefix>/bin), else those on PATH.

local M = {}

-- <prefix>/share/tolva-msgbox/editors/nvim/msgbox.lua -> <prefix>/bin
local function installed_bin()
  local source = debug.getinfo(1, 'S').source
  if source:sub(1, 1) ~= '@' then
    return nil
  end
  local dir = vim.fn.fnamemodify(source:sub(2), ':p:h')
  return vim.fn.fnamemodify(dir, ':h:h:h:h') .. '/bin'
end

local function program(name)
  local bin = installed_bin()
  if bin and vim.fn.executable(bin .. '/' .. name) == 1 then
    return bin .. '/' .. name
  end
  return name
end

M.options = {
  cmd = nil,
  wizard = nil,
  patterns = { '*.bas', '*.cls', '*.frm', '*.ctl', '*.vbs', '*.BAS', '*.CLS', '*.FRM', '*.CTL', '*.VBS' },
  filetypes = { 'vb', 'vba', 'vbscript' },
}

local client_id = nil

-- Starts the server once and attaches it to the buffer.
function M.attach(bufnr)
  bufnr = (bufnr == nil or bufnr == 0) and vim.api.nvim_get_current_buf() or bufnr
  if client_id == nil or vim.lsp.get_client_by_id(client_id) == nil then
    client_id = vim.lsp.start_client({
      name = 'msgbox-lsp',
      cmd = M.options.cmd or { program('msgbox-lsp') },
      root_dir = vim.fn.getcwd(),
    })
  end
  if client_id then
    vim.lsp.buf_attach_client(bufnr, client_id)
  end
  return client_id
end

-- The lines [first, last] through msgbox-wizard --filter; on Finish (status
-- 0) they are replaced, unless the buffer changed while the window was open.
function M.wizard(first, last, bufnr)
  bufnr = (bufnr == nil or bufnr == 0) and vim.api.nvim_get_current_buf() or bufnr
  local lines = vim.api.nvim_buf_get_lines(bufnr, first - 1, last, false)
  local dos = vim.bo[bufnr].fileformat == 'dos'
  local eol = dos and '\r\n' or '\n'
  local input = #lines > 0 and (table.concat(lines, eol) .. eol) or ''
  -- An empty line alone asks for a new box.
  if #lines == 1 and lines[1] == '' then
    input = ''
  end
  local tick = vim.api.nvim_buf_get_changedtick(bufnr)
  local output, errors = {}, {}
  local wizard = M.options.wizard or program('msgbox-wizard')
  local job = vim.fn.jobstart({ wizard, '--filter' }, {
    stdout_buffered = true,
    stderr_buffered = true,
    on_stdout = function(_, data) output = data end,
    on_stderr = function(_, data) errors = data end,
    on_exit = function(_, code)
      if code == 1 then
        return -- closed: the lines stay
      end
      if code ~= 0 then
        local why = table.concat(errors, '\n'):gsub('%s+$', '')
        vim.notify('Message Box Wizard: ' .. (why ~= '' and why or ('exit status ' .. code)), vim.log.levels.ERROR)
        return
      end
      if vim.api.nvim_buf_get_changedtick(bufnr) ~= tick then
        vim.notify('Message Box Wizard: the buffer changed while the wizard was open; its text was not put in.',
          vim.log.levels.WARN)
        return
      end
      -- The output's lines: a last empty item is the final line break's.
      if #output > 0 and output[#output] == '' then
        table.remove(output)
      end
      for i, line in ipairs(output) do
        output[i] = dos and line:gsub('\r$', '') or line
      end
      vim.api.nvim_buf_set_lines(bufnr, first - 1, last, false, output)
    end,
  })
  if job <= 0 then
    vim.notify('Message Box Wizard: cannot run ' .. wizard, vim.log.levels.ERROR)
    return
  end
  vim.fn.chansend(job, input)
  vim.fn.chanclose(job, 'stdin')
end

function M.setup(options)
  M.options = vim.tbl_extend('force', M.options, options or {})
  local group = vim.api.nvim_create_augroup('msgbox', { clear = true })
  vim.api.nvim_create_autocmd({ 'BufReadPost', 'BufNewFile' }, {
    group = group,
    pattern = M.options.patterns,
    callback = function(args) M.attach(args.buf) end,
  })
  vim.api.nvim_create_autocmd('FileType', {
    group = group,
    pattern = M.options.filetypes,
    callback = function(args) M.attach(args.buf) end,
  })
  vim.api.nvim_create_user_command('MsgBoxWizard', function(args) M.wizard(args.line1, args.line2) end,
    { range = true, desc = 'Open the message box wizard on the lines' })
  return M
end

return M
