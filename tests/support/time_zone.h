/*
 * Sets TZ for the life of an object and then puts back the value or the absence it found; after
 * either change tzset and localTimeZoneChanged run, in that order.
 */
#pragma once

#include <cstdlib>
#include <ctime>
#include <string>

#include "datetime/local_time.h"

namespace korvane::test {

// Switches the process to a time zone for one test and back afterwards.
class ZoneScope {
public:
    explicit ZoneScope(const char* zone)
    {
        if (const char* old = std::getenv("TZ")) {
            previous_ = old;
            hadPrevious_ = true;
        }
        use(zone);
    }
    ~ZoneScope()
    {
        if (hadPrevious_)
            use(previous_.c_str());
        else {
            // With no earlier value there is nothing to set back, so the variable itself is
            // removed.
            unsetenv("TZ");
            tzset();
            localTimeZoneChanged();
        }
    }
    ZoneScope(const ZoneScope&) = delete;
    ZoneScope& operator=(const ZoneScope&) = delete;

    static void use(const char* zone)
    {
        setenv("TZ", zone, 1);
        tzset();
        localTimeZoneChanged();
    }

private:
    std::string previous_;
    bool hadPrevious_ = false;
};

}  // namespace korvane::test
