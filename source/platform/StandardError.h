#pragma once

#include <string>

namespace Platform
{
/** Standard error kept for the program's own lines, while the process's standard error goes
    nowhere (some decoders, libmpg123's, print lines of their own there); put back as it was when
    this goes. Bodies in posix/ and windows/StandardError.cpp. */
class OwnStandardError
{
public:
    OwnStandardError();
    ~OwnStandardError();
    OwnStandardError (const OwnStandardError&) = delete;
    OwnStandardError& operator= (const OwnStandardError&) = delete;

    bool isTerminal() const noexcept { return terminal; }
    void print (const std::string& text) const;

private:
    int own;
    int saved = -1;
    bool terminal;
};
} // namespace Platform
