#pragma once
// libstrophe, loaded at the first use of online play instead of at the program's start: linked,
// it would bring OpenSSL and its own libraries into every start of the game, online or not. The
// functions that the XMPP client calls are reached through strophe::<name>, pointers that Load
// fills from the system's libstrophe.so.0; the types and constants are strophe.h's own.

#include <strophe.h>

#include <string>

namespace velkaro::online::strophe {

// The libstrophe functions used, each as strophe::<its name>.
#define VELKARO_STROPHE_FUNCTIONS(X)                                                                            \
    X(xmpp_initialize)                                                                                          \
    X(xmpp_ctx_new)                                                                                             \
    X(xmpp_ctx_free) X(xmpp_run_once) X(xmpp_free) X(xmpp_conn_new) X(xmpp_conn_release) X(xmpp_conn_set_flags) \
        X(xmpp_conn_set_cafile) X(xmpp_conn_set_certfail_handler) X(xmpp_conn_set_sockopt_callback)             \
            X(xmpp_conn_set_jid) X(xmpp_conn_set_pass) X(xmpp_connect_client) X(xmpp_disconnect)                \
                X(xmpp_conn_is_connected) X(xmpp_conn_is_connecting) X(xmpp_conn_is_disconnected) X(xmpp_conn_send_queue_len)               \
                    X(xmpp_conn_is_secured) X(xmpp_sockopt_cb_keepalive) X(xmpp_send_raw) X(xmpp_handler_add)   \
                        X(xmpp_handler_delete) X(xmpp_stanza_get_attribute) X(xmpp_stanza_get_child_by_name)    \
                            X(xmpp_stanza_get_child_by_name_and_ns) X(xmpp_stanza_get_children)                 \
                                X(xmpp_stanza_get_name) X(xmpp_stanza_get_next) X(xmpp_stanza_to_text)          \
                                    X(xmpp_tlscert_get_dnsname) X(xmpp_tlscert_get_string)

#define VELKARO_STROPHE_DECLARE(name) extern decltype(&::name) name;
VELKARO_STROPHE_FUNCTIONS(VELKARO_STROPHE_DECLARE)
#undef VELKARO_STROPHE_DECLARE

// Loads libstrophe once (any thread; later calls return the first answer): true when every
// function above was found. Otherwise `why` says what is missing, and the pointers stay null.
bool Load(std::string* why = nullptr);

}  // namespace velkaro::online::strophe
