-- Neovim's own LSP client (0.7+) against quendorak-lsp: opens a program with
-- a misspelling, waits for the server's diagnostics and prints them, then
-- completes with Neovim's own completion (omnifunc, CTRL-X CTRL-O) at the
-- end of each line that QUENDORAK_COMPLETE names and prints the line it
-- leaves. Exits non-zero when something did not come. Run headless:
--   QUENDORAK_LSP=... QUENDORAK_FILE=... nvim --headless --clean -u NONE -c "luafile client.lua"
local server = os.getenv("QUENDORAK_LSP")
local file = os.getenv("QUENDORAK_FILE")

local function finish(code, text)
  io.stdout:write(text .. "\n")
  io.stdout:flush()
  vim.cmd((code == 0) and "qall!" or ("cquit " .. code))
end

vim.cmd("edit " .. vim.fn.fnameescape(file))
local buf = vim.api.nvim_get_current_buf()
vim.bo[buf].filetype = "quendorak"

local client = vim.lsp.start_client({
  name = "quendorak",
  cmd = { server, "--stdio" },
  root_dir = vim.fn.fnamemodify(file, ":h"),
})
if not client then
  finish(2, "the client did not start")
end
vim.lsp.buf_attach_client(buf, client)

local got = vim.wait(20000, function()
  return #vim.diagnostic.get(buf) > 0
end, 50)
if not got then
  finish(1, "no diagnostics came")
end
for _, d in ipairs(vim.diagnostic.get(buf)) do
  io.stdout:write(string.format("%d:%d: %s [%s]\n", d.lnum + 1, d.col + 1, d.message, tostring(d.code or (d.user_data and d.user_data.lsp and d.user_data.lsp.code))))
end

-- Completion runs in Insert mode from the typeahead, after this script:
-- each step waits for the menu on timers, takes its first item and leaves
-- Insert mode.
vim.bo[buf].omnifunc = "v:lua.vim.lsp.omnifunc"
vim.o.completeopt = "menuone,noinsert" -- a menu even for one match, its first item chosen
vim.o.showmode = false
vim.opt.shortmess:append("c") -- no "match 1 of 3" among the output
local lines = {}
for n in string.gmatch(os.getenv("QUENDORAK_COMPLETE") or "", "%d+") do
  table.insert(lines, tonumber(n))
end
local function keys(k)
  vim.api.nvim_feedkeys(vim.api.nvim_replace_termcodes(k, true, false, true), "n", false)
end
local function complete(i)
  if i > #lines then
    vim.lsp.stop_client(client)
    finish(0, "ok")
    return
  end
  local line = lines[i]
  vim.api.nvim_win_set_cursor(0, { line, 0 })
  keys("A<C-x><C-o>")
  local tries = 0
  local function wait()
    tries = tries + 1
    if vim.fn.pumvisible() == 1 then
      keys("<C-y><Esc>")
      vim.defer_fn(function()
        io.stdout:write("completed: " .. vim.api.nvim_buf_get_lines(buf, line - 1, line, false)[1] .. "\n")
        complete(i + 1)
      end, 50)
    elseif tries < 200 then
      vim.defer_fn(wait, 50)
    else
      finish(1, "no completion menu on line " .. line)
    end
  end
  vim.defer_fn(wait, 50)
end
complete(1)
