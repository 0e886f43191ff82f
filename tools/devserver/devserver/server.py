"""The HTTPS transport: a threaded XML-RPC server on 127.0.0.1 with the development certificate."""

import pathlib
import socket
import socketserver
import ssl
import sys
from xmlrpc.server import SimpleXMLRPCRequestHandler, SimpleXMLRPCServer

from .faults import ReplyCut

CERTS = pathlib.Path(__file__).resolve().parent.parent / "certs"
HANDSHAKE_TIMEOUT = 10
CONNECTION_TIMEOUT = 120


class RequestHandler(SimpleXMLRPCRequestHandler):
    rpc_paths = ()  # the client posts to the endpoint's empty path; any path is accepted
    # Answers go uncompressed: on loopback compressing a page of operations costs both sides more
    # than sending it.
    encode_threshold = None

    def log_message(self, format, *args):  # the call log records every call; no access log
        pass

    # Test faults (see faults.py): a reply to be cut ends after its headers.
    def handle(self):
        try:
            super().handle()
        except ReplyCut:
            self.close_connection = True

    def end_headers(self):
        super().end_headers()
        if self.server.faults is not None and self.server.faults.take_cut():
            self.wfile.flush()
            raise ReplyCut()


class DevServer(socketserver.ThreadingMixIn, SimpleXMLRPCServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, port, protocol, certfile=None, keyfile=None, faults=None):
        super().__init__(("127.0.0.1", port), requestHandler=RequestHandler, logRequests=False,
                         allow_none=False, encoding="utf-8", bind_and_activate=True, use_builtin_types=False)
        self.register_instance(protocol)
        self.faults = faults
        if faults is not None:
            self.register_function(faults.arm, "devserver_arm_fault")
        self.tls = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        self.tls.minimum_version = ssl.TLSVersion.TLSv1_2
        self.tls.load_cert_chain(certfile or CERTS / "localhost.pem", keyfile or CERTS / "localhost-key.pem")

    def _dispatch(self, method, params):
        answer = super()._dispatch(method, params)
        if self.faults is not None:
            self.faults.after_call(method)
        return answer

    @property
    def port(self):
        return self.server_address[1]

    def finish_request(self, request, client_address):
        # Runs in the connection's own thread, so a slow handshake holds up no other client.
        request.settimeout(HANDSHAKE_TIMEOUT)
        try:
            connection = self.tls.wrap_socket(request, server_side=True)
        except (ssl.SSLError, OSError) as error:
            print("devserver: TLS handshake with %s:%d failed: %s" % (client_address + (error,)), file=sys.stderr)
            return
        try:
            connection.settimeout(CONNECTION_TIMEOUT)
            self.RequestHandlerClass(connection, client_address, self)
        finally:
            try:
                connection.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
            connection.close()
