#pragma once
// The two support sites the launcher may work with, from the build settings. Tests point
// them at servers of their own with a SitesOverride.

#include <QString>

namespace launcher {

struct SiteAddresses {
    QString primaryBaseUrl;   // "http://host/assistenza/"
    QString fallbackBaseUrl;
    QString primaryHost;      // the base URL's host (with its port, if any): no scheme, no path
    QString fallbackHost;
};

// The addresses in force: the build settings unless a test replaced them.
const SiteAddresses& sites();

// The host part of an address: what lies between "scheme://" and the first "/", "?" or "#".
QString hostOf(const QString& url);

// The address a click on the web-site label opens for the host it shows: the host with the
// scheme of the site it stands for (the one in use, baseUrlInUse, else the configured site with
// that host), so that an https site is never opened over http; "http://" for any other host.
QString SiteHomeAddress(const QString& host, const QString& baseUrlInUse);

// Replaces the addresses (hosts derived from the URLs) for as long as it lives.
class SitesOverride {
public:
    SitesOverride(const QString& primaryBaseUrl, const QString& fallbackBaseUrl);
    ~SitesOverride();
    SitesOverride(const SitesOverride&) = delete;
    SitesOverride& operator=(const SitesOverride&) = delete;

private:
    SiteAddresses mine_;
    const SiteAddresses* previous_;
};

}  // namespace launcher
