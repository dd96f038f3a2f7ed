-- Neovim's own LSP client (0.7+) against quendorak-lsp: opens a program with
-- a misspelling, waits for the server's diagnostics, prints them and exits
-- non-zero when none came. Run headless:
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
vim.lsp.stop_client(client)
finish(0, "ok")
