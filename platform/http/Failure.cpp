/*
 * Turns libcurl's result codes into the HttpFailure reasons the HTTP layer reports, and gives each
 * reason the short text the support log shows. failureOf folds many codes into one reason, and
 * sends every code it does not list to Other. describeFailure only works on reasons and never
 * consults libcurl.
 */
#include "platform/http/Failure.h"

namespace platform::http {

HttpFailure failureOf(CURLcode result)
{
    switch (result) {
    case CURLE_OK: return HttpFailure::None;
    // Both codes become BadAddress, the same reason the caller reports when it cannot parse the
    // address itself.
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT: return HttpFailure::BadAddress;
    // A proxy whose name does not resolve is reported like a host whose name does not resolve.
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST: return HttpFailure::NameNotResolved;
    case CURLE_COULDNT_CONNECT: return HttpFailure::Refused;
    case CURLE_OPERATION_TIMEDOUT: return HttpFailure::Timeout;
    // Every TLS or certificate code becomes the single reason Tls; the exact libcurl code is not
    // kept.
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_USE_SSL_FAILED: return HttpFailure::Tls;
    // A body cut short (CURLE_PARTIAL_FILE) counts as a lost connection, like errors while
    // receiving or sending.
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING: return HttpFailure::ConnectionLost;
    case CURLE_FILESIZE_EXCEEDED: return HttpFailure::TooLarge;
    case CURLE_ABORTED_BY_CALLBACK: return HttpFailure::Cancelled;
    // Our own callbacks refuse a piece only for a reason they record first; a refusal that
    // comes through here is the writer's.
    case CURLE_WRITE_ERROR: return HttpFailure::Write;
    // These are the same reason setupFailure() gives when an option is refused while the exchange
    // is set up.
    case CURLE_UNKNOWN_OPTION:
    case CURLE_NOT_BUILT_IN: return HttpFailure::OptionRefused;
    case CURLE_TOO_MANY_REDIRECTS: return HttpFailure::Redirect;
    default: return HttpFailure::Other;
    }
}

// Each enumerator has its own case. The return after the switch only covers a value outside the
// enumerators, such as one cast from an integer.
const char* describeFailure(HttpFailure failure)
{
    switch (failure) {
    case HttpFailure::None: return "riuscita";
    case HttpFailure::LibraryMissing: return "libcurl non disponibile";
    case HttpFailure::LibraryTooOld: return "libcurl troppo vecchia";
    case HttpFailure::OptionRefused: return "opzione rifiutata da libcurl";
    case HttpFailure::BadAddress: return "indirizzo non valido";
    case HttpFailure::NameNotResolved: return "nome non risolto";
    case HttpFailure::Refused: return "connessione rifiutata";
    case HttpFailure::Timeout: return "tempo scaduto";
    case HttpFailure::TooSlow: return "trasferimento troppo lento";
    case HttpFailure::Tls: return "TLS o certificato non valido";
    case HttpFailure::ConnectionLost: return "connessione interrotta";
    case HttpFailure::TooLarge: return "corpo più lungo del previsto";
    case HttpFailure::BadLength: return "lunghezza non annunciata o diversa";
    case HttpFailure::HttpStatus: return "stato HTTP";
    case HttpFailure::Redirect: return "reindirizzamento non seguito";
    case HttpFailure::Cancelled: return "annullata";
    case HttpFailure::Write: return "scrittura non riuscita";
    case HttpFailure::Other: return "errore di libcurl";
    }
    return "errore di libcurl";
}

}  // namespace platform::http
