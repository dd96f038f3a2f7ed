Content-Length: 147

{"id":1,"jsonrpc":"2.0","method":"textDocument/hover","params":{"position":{"character":0,"line":0},"textDocument":{"uri":"file:///tmp/prog.txt"}}}Content-Length: 75

{"id":2,"jsonrpc":"2.0","method":"initialize","params":{"capabilities":{}}}Content-Length: 58

{"id":3,"jsonrpc":"2.0","method":"initialize","params":{}}Content-Length: 52

{"jsonrpc":"2.0","method":"initialized","params":{}}Content-Length: 58

{"id":4,"jsonrpc":"2.0","method":"shutdown","params":null}Content-Length: 147

{"id":5,"jsonrpc":"2.0","method":"textDocument/hover","params":{"position":{"character":0,"line":0},"textDocument":{"uri":"file:///tmp/prog.txt"}}}Content-Length: 45

{"jsonrpc":"2.0","method":"exit","params":{}}