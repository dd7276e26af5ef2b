#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace korvane {

// The kinds of "<!" markup, told apart by the text after the "<!".
enum class DeclarationKind {
    cdataSection,  // <![CDATA[ ... ]]>: ends at the first "]]>"
    documentType,  // <!DOCTYPE ...>: its ">" may follow an internal subset [ ... ]
    other,         // any other: ends at its first ">"
};

DeclarationKind declarationKind(std::string_view afterBang) noexcept;

// Finds the ">" that ends a CDATA section or a document type declaration,
// given its text in pieces: the first from just after the "<!", each
// further one the next line. A document type ends at the first ">" outside
// its quoted literals and outside its internal subset; in the subset,
// markup declarations, quoted literals (a ">" or "]" inside them),
// comments and processing instructions are passed over. Each piece ends at
// a line end or the end of the input, so no marker ("]]>", "<!--", "-->",
// "<?", "?>") is split between two pieces.
class DeclarationEnd {
public:
    explicit DeclarationEnd(DeclarationKind kind) noexcept : kind_(kind) {}

    // The place of the ending ">" in the piece, or none when the markup
    // goes on past it.
    std::optional<std::size_t> find(std::string_view piece) noexcept;

private:
    std::optional<std::size_t> findDocumentTypeEnd(std::string_view piece) noexcept;

    enum class Inside { nothing, literal, comment, instruction };

    DeclarationKind kind_;
    Inside inside_ = Inside::nothing;
    char quote_ = '\0';  // the quote that closes the literal
    bool inSubset_ = false;
};

}  // namespace korvane
