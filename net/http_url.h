#pragma once

#include <string>

namespace rv {

// The parts of a URL as the HTTP client reads them; every part empty when absent.
struct TUrlParts {
    std::string proto, user, password, host, port, path;
};

// Splits "proto://user:password@host:port/path?query". Without "://": a text starting with "/"
// is a path ("//host/path" a host and path) with the protocol "http"; "http:" followed by a
// path is that path; "mailto:" keeps what follows as the host part; anything else is a host
// part. The path starts at the first "/" or "?"; the last "@" ends the user part and a ":"
// after it starts the port; the user part splits at its first ":" into user and password.
TUrlParts ParseURL(const std::string& url);

// The absolute URL that `reference` (a Location value: absolute, "//host/path", "/path",
// "path", "../path", "?query") names when read against the absolute URL `base` (RFC 3986,
// section 5.2), without its fragment.
std::string ResolveURL(const std::string& base, const std::string& reference);

}  // namespace rv
