// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lfsworld/LFSWRequest.h"

#include <QString>

// The statistics and replay addresses of LFSWorld: one template per request kind, its
// placeholders filled from the user's settings and the request's own values.
class LFSWorldUrls final
{
public:
    struct Values
    {
        QString identKey;
        QString username;
        QString track;
        QString car;
        QString fileId;
    };

    // Path and query with placeholders; empty for LFSWRequest::None.
    static QString urlTemplate(LFSWRequest kind);

    // Replaces every occurrence of placeholder, whatever its letter case. The value is
    // percent-encoded except for unreserved characters, so it can neither add nor cut query
    // parameters.
    static QString fillPlaceholder(const QString &text, const QString &placeholder,
                                   const QString &value);

    // serviceURL (scheme and host, a trailing "/" allowed) followed by the filled template.
    static QString requestUrl(const QString &serviceURL, LFSWRequest kind, const Values &values);

    // The same address with the ident key replaced by asterisks, for the debug log.
    static QString maskedRequestUrl(const QString &serviceURL, LFSWRequest kind,
                                    const Values &values);
};
