"""Faults that integration tests arm (only with --test-faults).

The method devserver_arm_fault takes the usual credentials pair and a struct {"method": name,
"skip": n}: the call of that method after the next n calls is handled as usual (so a push stores its
operations), and then its reply is cut off after the HTTP headers, so the client sees a broken
connection although the call took effect. Each arming cuts one reply.
"""

import threading


class ReplyCut(Exception):
    """Raised once the headers of a reply to be cut have been sent; the connection is then closed."""


class Faults:
    def __init__(self):
        self.lock = threading.Lock()
        self.armed = {}  # method name -> calls still let through before the cut
        self.local = threading.local()  # per connection thread: the reply being written is to be cut

    def arm(self, credentials, struct):
        method = struct.get("method")
        skip = struct.get("skip", 0)
        if not isinstance(method, str) or not isinstance(skip, int) or isinstance(skip, bool) or skip < 0:
            raise ValueError("devserver_arm_fault takes {method: text, skip: integer >= 0}")
        with self.lock:
            self.armed[method] = skip
        return True

    def after_call(self, method):
        """Called after a call was handled successfully, on its connection's thread."""
        with self.lock:
            if method not in self.armed:
                return
            if self.armed[method] > 0:
                self.armed[method] -= 1
                return
            del self.armed[method]
        self.local.cut = True

    def take_cut(self):
        cut = getattr(self.local, "cut", False)
        self.local.cut = False
        return cut
