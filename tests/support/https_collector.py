#!/usr/bin/env python3
"""A small HTTPS collector for tests: stores every POST body it accepts.

Listens on 127.0.0.1 (a free port, printed on the first line of stdout). Each accepted body
is written to OUT_DIR/req_<n>.body with n counting from 1 in arrival order; a body that is
answered with an error is written as fail_<n>.body. Stops on SIGTERM.
"""
import argparse
import http.server
import os
import signal
import ssl
import sys
import threading
import time


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--cert", required=True)
    p.add_argument("--key", required=True)
    p.add_argument("--out", required=True)
    p.add_argument("--fail-every", type=int, default=0,
                   help="answer every K-th request with 500")
    p.add_argument("--fail-limit", type=int, default=0,
                   help="stop failing after this many failures (0: never stop)")
    p.add_argument("--hang-first", type=int, default=0,
                   help="never answer the first N requests")
    p.add_argument("--fail-percent", type=int, default=0,
                   help="answer P of every 100 requests with 500, spread evenly")
    p.add_argument("--answer-bytes", type=int, default=0,
                   help="answer every accepted request with a body of this many bytes")
    p.add_argument("--answer-delay-ms", type=int, default=0,
                   help="store a body, then wait this long before answering")
    p.add_argument("--plain", action="store_true", help="serve plain HTTP")
    args = p.parse_args()

    lock = threading.Lock()
    state = {"count": 0, "failed": 0}

    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *a):
            pass

        def do_POST(self):
            if "chunked" in self.headers.get("Transfer-Encoding", ""):
                self.send_error(411)
                return
            length = int(self.headers.get("Content-Length", "0"))
            body = self.rfile.read(length)
            with lock:
                state["count"] += 1
                n = state["count"]
                fail = (args.fail_every > 0 and n % args.fail_every == 0 and
                        (args.fail_limit == 0 or state["failed"] < args.fail_limit))
                fail = fail or (n * args.fail_percent) % 100 < args.fail_percent
                if fail:
                    state["failed"] += 1
            if n <= args.hang_first:
                time.sleep(3600)
                return
            ctype = self.headers.get("Content-Type", "")
            name = ("fail_%d.body" if fail else "req_%d.body") % n
            tmp = os.path.join(args.out, name + ".tmp")
            with open(tmp, "wb") as f:
                f.write(body)
            with open(os.path.join(args.out, name + ".type"), "w") as f:
                f.write(ctype)
            os.rename(tmp, os.path.join(args.out, name))
            if args.answer_delay_ms > 0:
                time.sleep(args.answer_delay_ms / 1000.0)
            code = 500 if fail else 200
            if args.answer_bytes > 0 and not fail:
                self.send_response(code)
                self.send_header("Content-Length", str(args.answer_bytes))
                self.end_headers()
                chunk = b"x" * 65536
                left = args.answer_bytes
                try:
                    while left > 0:
                        self.wfile.write(chunk[:min(left, len(chunk))])
                        left -= len(chunk)
                except (BrokenPipeError, ConnectionResetError, ssl.SSLError, OSError):
                    pass
                return
            reply = b"fail" if fail else b"ok"
            self.send_response(code)
            self.send_header("Content-Length", str(len(reply)))
            self.end_headers()
            self.wfile.write(reply)

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    if not args.plain:
        ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        ctx.load_cert_chain(args.cert, args.key)
        server.socket = ctx.wrap_socket(server.socket, server_side=True)
    signal.signal(signal.SIGTERM, lambda *a: os._exit(0))
    sys.stdout.write("%d\n" % server.server_address[1])
    sys.stdout.flush()
    server.serve_forever()


if __name__ == "__main__":
    main()
