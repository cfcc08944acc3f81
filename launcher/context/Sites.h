#pragma once
// The two support sites a run of the launcher may work with: the build settings' addresses,
// unless whoever makes the run's context (a test, a benchmark) points them elsewhere.

#include <QString>

namespace launcher {

struct SiteAddresses {
    QString primaryBaseUrl;   // "http://host/assistenza/"
    QString fallbackBaseUrl;
    QString primaryHost;      // the base URL's host (with its port, if any): no scheme, no path
    QString fallbackHost;

    // The two sites at these base URLs, their hosts taken from them.
    static SiteAddresses at(const QString& primaryBaseUrl, const QString& fallbackBaseUrl);
    // The two sites of the build settings.
    static SiteAddresses builtIn();
};

// The host part of an address: what lies between "scheme://" and the first "/", "?" or "#".
QString hostOf(const QString& url);

// The address a click on the web-site label opens for the host it shows: the host with the
// scheme of the site it stands for (the one in use, baseUrlInUse, else the configured site with
// that host), so that an https site is never opened over http; "http://" for any other host.
QString SiteHomeAddress(const SiteAddresses& sites, const QString& host, const QString& baseUrlInUse);

}  // namespace launcher
