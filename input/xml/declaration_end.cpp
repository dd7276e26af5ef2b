#include "input/xml/declaration_end.h"

namespace korvane {
namespace {

constexpr std::size_t npos = std::string_view::npos;

bool isWhite(char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

}  // namespace

DeclarationKind declarationKind(std::string_view afterBang) noexcept
{
    if (afterBang.starts_with("[CDATA["))
        return DeclarationKind::cdataSection;
    // The keyword stands alone: "<!DOCTYPEx" is some other declaration.
    constexpr std::string_view doctype = "DOCTYPE";
    if (afterBang.starts_with(doctype) &&
        (afterBang.size() == doctype.size() || isWhite(afterBang[doctype.size()]) || afterBang[doctype.size()] == '>'))
        return DeclarationKind::documentType;
    return DeclarationKind::other;
}

std::optional<std::size_t> DeclarationEnd::find(std::string_view piece) noexcept
{
    switch (kind_) {
    case DeclarationKind::cdataSection: {
        const std::size_t end = piece.find("]]>");
        return end == npos ? std::nullopt : std::optional<std::size_t>(end + 2);
    }
    case DeclarationKind::documentType:
        return findDocumentTypeEnd(piece);
    case DeclarationKind::other:
        break;
    }
    const std::size_t gt = piece.find('>');
    return gt == npos ? std::nullopt : std::optional<std::size_t>(gt);
}

std::optional<std::size_t> DeclarationEnd::findDocumentTypeEnd(std::string_view piece) noexcept
{
    for (std::size_t i = 0; i < piece.size(); ++i) {
        const char c = piece[i];
        const std::string_view rest = piece.substr(i);
        switch (inside_) {
        case Inside::literal:
            if (c == quote_)
                inside_ = Inside::nothing;
            continue;
        case Inside::comment:
            if (rest.starts_with("-->")) {
                inside_ = Inside::nothing;
                i += 2;
            }
            continue;
        case Inside::instruction:
            if (rest.starts_with("?>")) {
                inside_ = Inside::nothing;
                ++i;
            }
            continue;
        case Inside::nothing:
            break;
        }
        if (c == '"' || c == '\'') {
            inside_ = Inside::literal;
            quote_ = c;
        } else if (inSubset_ && rest.starts_with("<!--")) {
            inside_ = Inside::comment;
            i += 3;
        } else if (inSubset_ && rest.starts_with("<?")) {
            inside_ = Inside::instruction;
            ++i;
        } else if (c == '[' && !inSubset_) {
            inSubset_ = true;
        } else if (c == ']' && inSubset_) {
            inSubset_ = false;
        } else if (c == '>' && !inSubset_) {
            return i;
        }
    }
    return std::nullopt;
}

}  // namespace korvane
