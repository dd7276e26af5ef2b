#include "input/xml/xml_line_source.h"

#include <string>

#include "input/xml/xml_read_stop.h"

namespace korvane {

bool XmlLineSource::more()
{
    while (place_ >= line_.size())
        if (!readLine())
            return false;
    return true;
}

bool XmlLineSource::readLine()
{
    line_.clear();
    place_ = 0;
    for (;;) {
        int c = in_.sbumpc();
        if (c == std::char_traits<char>::eof())
            break;
        if (c == '\r') {
            if (in_.sgetc() == '\n')
                in_.sbumpc();
            c = '\n';
        }
        if (line_.size() == maxLineLength)
            throw XmlReadStop{"a line is longer than " + std::to_string(maxLineLength) + " characters", lines_ + 1};
        line_.push_back(static_cast<char>(c));
        if (c == '\n')
            break;
    }
    if (line_.empty())
        return false;  // the end of the input is no line
    ++lines_;
    return true;
}

}  // namespace korvane
