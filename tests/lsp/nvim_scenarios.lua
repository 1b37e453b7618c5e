-- Scenarios of the Neovim tests, run as nvim --headless --clean -u <this file>.
-- The environment names the setup (MSGBOX_LUA), the server and the stand-in
-- filter (MSGBOX_LSP, STAND_IN; without them the setup runs with its
-- defaults, the programs installed beside it), the module to open, the
-- scenario and the file to write what was seen to; Neovim quits when it is
-- written.
local env = vim.env
local result = {}
local function say(text) table.insert(result, text) end

local function finish()
  local f = io.open(env.RESULT, 'wb')
  f:write(table.concat(result, '\n'))
  f:close()
  vim.cmd('qa!')
end

local function buffer_text()
  return table.concat(vim.api.nvim_buf_get_lines(0, 0, -1, false), '|')
end

local function wait_for(what, predicate, ms)
  if not vim.wait(ms or 10000, predicate, 20) then
    error('timed out waiting for ' .. what)
  end
end

-- The messages the server shows.
local shown = {}
vim.lsp.handlers['window/showMessage'] = function(_, message)
  table.insert(shown, message.message)
end

-- The code action of that title, chosen as a user picks it from the list;
-- the titles offered up to it.
local function run_action(title, line, character)
  vim.api.nvim_win_set_cursor(0, { line, character })
  local offered = {}
  vim.ui.select = function(items, opts, on_choice)
    for _, item in ipairs(items) do
      local action = item[2]
      table.insert(offered, action.title)
      if action.title == title then
        return on_choice(item)
      end
    end
    on_choice(nil)
  end
  vim.lsp.buf.code_action()
  wait_for('the code actions', function() return #offered > 0 end)
  return offered
end

local scenarios = {}

function scenarios.diagnostics()
  for _, d in ipairs(vim.diagnostic.get(0)) do
    say(string.format('%d:%d-%d:%d %d %s', d.lnum, d.col, d.end_lnum, d.end_col, d.severity, d.message))
  end
end

function scenarios.hover()
  vim.api.nvim_win_set_cursor(0, { 3, 12 })
  local replies = vim.lsp.buf_request_sync(0, 'textDocument/hover', vim.lsp.util.make_position_params(), 5000)
  for _, reply in pairs(replies or {}) do
    say(reply.result.contents.value)
  end
end

function scenarios.quickfix()
  local tick = vim.api.nvim_buf_get_changedtick(0)
  say(table.concat(run_action('Write the style as vbQuestion + vbYesNo', 5, 20), ', '))
  wait_for('the fix', function() return vim.api.nvim_buf_get_changedtick(0) ~= tick end)
  say(buffer_text())
end

function scenarios.edit()
  local tick = vim.api.nvim_buf_get_changedtick(0)
  run_action('Edit message box...', 3, 4)
  wait_for('the edit', function() return vim.api.nvim_buf_get_changedtick(0) ~= tick end)
  say(buffer_text())
end

function scenarios.insert()
  local tick = vim.api.nvim_buf_get_changedtick(0)
  run_action('Insert message box...', 7, 0)
  wait_for('the new box', function() return vim.api.nvim_buf_get_changedtick(0) ~= tick end)
  say(buffer_text())
end

function scenarios.cancel()
  run_action('Edit message box...', 3, 4)
  wait_for('the stand-in', function() return vim.fn.filereadable(env.STAND_IN_RECORD) == 1 end)
  -- The server has heard the wizard end once it answers after it.
  vim.wait(300)
  vim.lsp.buf_request_sync(0, 'textDocument/hover', vim.lsp.util.make_position_params(), 5000)
  say(buffer_text())
  say('modified ' .. tostring(vim.bo.modified))
end

function scenarios.changed()
  run_action('Edit message box...', 3, 4)
  wait_for('the stand-in', function() return vim.fn.filereadable(env.STAND_IN_RECORD) == 1 end)
  vim.api.nvim_buf_set_lines(0, 0, 0, false, { "' changed" })
  vim.wait(200) -- the change goes to the server before the window closes
  io.open(env.STAND_IN_WAIT, 'w'):close()
  wait_for('the message', function() return #shown > 0 end)
  say(shown[1])
  say(buffer_text())
end

function scenarios.filter()
  vim.cmd('3,5MsgBoxWizard')
  local tick = vim.api.nvim_buf_get_changedtick(0)
  if env.STAND_IN_MODE == 'finish' then
    wait_for('the filter', function() return vim.api.nvim_buf_get_changedtick(0) ~= tick end)
  else
    wait_for('the stand-in', function() return vim.fn.filereadable(env.STAND_IN_RECORD) == 1 end)
    vim.wait(300)
  end
  say(buffer_text())
  local f = io.open(env.STAND_IN_RECORD, 'rb')
  say((f:read('*a'):gsub('\r', '\\r'):gsub('\n', '\\n')))
  f:close()
end

-- The real wizard's window, driven by the test from outside with Finish or
-- Close (WIZARD_ACTION); once the wizard has ended and its parent has
-- collected it, the test creates the file GATE. What is seen: whether the
-- buffer is modified; the buffer is then written for the test to compare.
local function wizard_ended()
  wait_for('the wizard to end', function() return vim.fn.filereadable(env.GATE) == 1 end, 90000)
end

local function seen_and_written(tick)
  if env.WIZARD_ACTION == 'finish' then
    wait_for('the text put in', function() return vim.api.nvim_buf_get_changedtick(0) ~= tick end)
  else
    vim.wait(300)
  end
  say('modified ' .. tostring(vim.bo.modified))
  vim.cmd('silent write')
end

function scenarios.window_edit()
  local tick = vim.api.nvim_buf_get_changedtick(0)
  run_action('Edit message box...', 4, 10)
  wizard_ended()
  -- The server has sent its edit (if any) when the wizard is collected; the
  -- edit is applied before the answer to a later request is handled.
  vim.lsp.buf_request_sync(0, 'textDocument/hover', vim.lsp.util.make_position_params(), 5000)
  seen_and_written(tick)
end

-- The filter's job channels still open.
local function filter_jobs()
  local jobs = 0
  for _, chan in ipairs(vim.api.nvim_list_chans()) do
    if chan.stream == 'job' and chan.argv and vim.tbl_contains(chan.argv, '--filter') then
      jobs = jobs + 1
    end
  end
  return jobs
end

function scenarios.window_filter()
  local tick = vim.api.nvim_buf_get_changedtick(0)
  vim.cmd('3,6MsgBoxWizard')
  wizard_ended()
  wait_for('the filter job to end', function() return filter_jobs() == 0 end)
  seen_and_written(tick)
end

local ok, err = pcall(function()
  local msgbox = dofile(env.MSGBOX_LUA)
  if env.STAND_IN then
    msgbox.setup({ cmd = { env.MSGBOX_LSP, '--wizard', env.STAND_IN }, wizard = env.STAND_IN })
  else
    msgbox.setup()
  end
  vim.cmd('edit ' .. vim.fn.fnameescape(env.MODULE))
  -- The client counts as active once the server has answered initialize.
  wait_for('the server', function() return #vim.lsp.buf_get_clients(0) > 0 end)
  wait_for('the diagnostics', function() return #vim.diagnostic.get(0) > 0 end)
  scenarios[env.SCENARIO]()
end)
if not ok then
  say('error: ' .. tostring(err))
end
finish()
