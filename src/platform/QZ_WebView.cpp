/*
 * Translates a load failure from the engine's domain and number into the codes of QZ_WebLoadError.
 * The domain is looked at first, and the number counts only within Internal, Connection and Http.
 * Pairs that are not listed become Unknown.
 */
#include "QZ_WebView.h"

namespace {
// Chromium's net error numbers the screens tell apart.
constexpr int kAborted = -3;
constexpr int kTimedOut = -7;
constexpr int kConnectionRefused = -102;
constexpr int kConnectionFailed = -104;
constexpr int kNameNotResolved = -105;
constexpr int kInternetDisconnected = -106;
constexpr int kAddressUnreachable = -109;
constexpr int kConnectionTimedOut = -118;
constexpr int kNameResolutionFailed = -137;
constexpr int kInvalidUrl = -300;
constexpr int kDisallowedScheme = -301;
constexpr int kUnknownScheme = -302;
} // namespace

int QZ_WebLoadError::fromEngine(Domain domain, int engineCode)
{
    switch (domain) {
    case Domain::NoError:
        return Unknown;
    case Domain::Internal:
        if (engineCode == kAborted)
            return Cancelled;
        // The same number can mean something else in another domain: -7 gives TimedOut here but
        // Unknown under Connection, where -118 is the timeout.
        return engineCode == kTimedOut ? TimedOut : Unknown;
    case Domain::Connection:
        switch (engineCode) {
        case kConnectionRefused:
        case kAddressUnreachable:
        case kConnectionFailed:
            return CannotConnectToHost;
        case kInternetDisconnected:
            return NotConnectedToInternet;
        case kNameNotResolved:
        case kNameResolutionFailed:
            return CannotFindHost;
        case kConnectionTimedOut:
            return TimedOut;
        default:
            return Unknown;
        }
    case Domain::Http:
        // The -300s are addresses the engine refuses.
        switch (engineCode) {
        case kInvalidUrl:
        case kDisallowedScheme:
        case kUnknownScheme:
            return CannotShowUrl;
        default:
            return Unknown;
        }
    // The domain alone decides here; the number is not read.
    case Domain::Dns:
        return CannotFindHost;
    case Domain::Certificate:
    case Domain::Ftp:
    case Domain::HttpStatus:
        return Unknown;
    }
    // Reached only by a value outside the enumeration, such as one cast from an int, since each
    // enumerator returns above.
    return Unknown;
}
