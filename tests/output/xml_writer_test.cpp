#include "output/xml_writer.h"

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace korvane {
namespace {

std::string written(const XmlNode* node)
{
    // Binary mode keeps the CR LF pairs as the writer produced them, so comparisons are exact.
    std::ostringstream out(std::ios::binary);
    writeXmlNode(node, &out);
    return out.str();
}

std::string fileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Returns the new node so that calls can be nested or followed by addAttribute. The parent must
// not be null, because the result is used unchecked.
XmlNode* add(XmlNode* parent, std::string_view name, std::string_view value = {})
{
    XmlNode* node = addChild(parent, name);
    node->value = value;
    return node;
}

// The example document: a declaration, root with item and group.
void buildExample(XmlDocument& document)
{
    XmlNode& top = document.root();
    add(&top, "?xml")->addAttribute("version", "1.0");
    XmlNode* root = add(&top, "root");
    add(root, "item", "hello")->addAttribute("id", "1");
    XmlNode* group = add(root, "group");
    add(group, "sub")->addAttribute("a", "x");
}

TEST(XmlWriter, WritesTheFixedLayoutWithCrLf)
{
    XmlDocument document;
    buildExample(document);
    // Each depth indents by two spaces, so "sub" at depth 2 gets four. Every attribute is followed
    // by a space, and an empty element adds " />", which is why two spaces precede the slash
    // there.
    EXPECT_EQ(written(&document.root()), "<?xml version=\"1.0\" ?>\r\n"
                                         "<root>\r\n"
                                         "  <item id=\"1\" >hello</item>\r\n"
                                         "  <group>\r\n"
                                         "    <sub a=\"x\"  />\r\n"
                                         "  </group>\r\n"
                                         "</root>\r\n");
}

TEST(XmlWriter, WritesEachKindOfNode)
{
    const struct {
        const char* name;
        const char* value;
        const char* line;
    } cases[] = {
        {"!--", " note ", "<!-- note -->\r\n"},
        {"!--", "x", "<!--x-->\r\n"},
        {"!--", "one\ntwo", "<!--one\r\ntwo-->\r\n"},
        {"!", "DOCTYPE html", "<!DOCTYPE html>\r\n"},
        {"!", "DOCTYPE r [\n<!ENTITY e \"a>b\">\n]", "<!DOCTYPE r [\r\n<!ENTITY e \"a>b\">\r\n]>\r\n"},
        {"!", "[CDATA[<raw>]]", "<![CDATA[<raw>]]>\r\n"},
        {"e", "<![CDATA[a\nb]]>", "    <e><![CDATA[a\r\nb]]></e>\r\n"},
        {"?pi", "", "    <?pi?>\r\n"},
        {"?pi", "some text ", "    <?pi some text ?>\r\n"},
        {"?pi", "one\ntwo", "    <?pi one\r\ntwo?>\r\n"},
        {"#text", "a\nb", "a\r\nb\r\n"},
        {"e", "", "    <e />\r\n"},
        {"e", "a &amp; b < c", "    <e>a &amp; b < c</e>\r\n"},
        {"e", "one\ntwo", "    <e>one\r\ntwo</e>\r\n"},
    };
    for (const auto& c : cases) {
        XmlDocument document;
        XmlNode* deep = add(add(&document.root(), "p"), "q");  // depth 1: kinds below sit at depth 2
        XmlNode* node = add(deep, c.name, c.value);
        EXPECT_EQ(written(node), c.line) << c.name;
    }
}

TEST(XmlWriter, CommentInsideAnElementStartsTheLineAndHidesItsChildren)
{
    XmlDocument document;
    XmlNode* a = add(&document.root(), "a", "dropped");
    XmlNode* comment = add(a, "!--", "c");
    add(comment, "never");
    XmlNode* b = add(a, "b");
    b->addAttribute("k", "1 & 2");
    b->addAttribute("j", "<");
    EXPECT_EQ(written(&document.root()), "<a>\r\n<!--c-->\r\n  <b k=\"1 & 2\" j=\"<\"  />\r\n</a>\r\n");
}

// A value in double quotes, unless it holds one; a value holding both
// quotes (read without quotes) has its double quotes as references.
TEST(XmlWriter, QuotesAttributeValuesSoThatTheyEndWhereTheyShould)
{
    XmlDocument document;
    XmlNode* a = add(&document.root(), "a");
    a->addAttribute("d", "say \"hi\"");
    a->addAttribute("s", "it's");
    a->addAttribute("b", "it's \"x\"");
    XmlNode* pi = add(&document.root(), "?xml");
    pi->addAttribute("version", "1.0");
    pi->value = "text";
    EXPECT_EQ(written(&document.root()),
              "<a d='say \"hi\"' s=\"it's\" b=\"it's &quot;x&quot;\"  />\r\n<?xml version=\"1.0\" text?>\r\n");
}

// An element with text nodes among its children is written on its line,
// its content as it is held: no indentation or line end is added inside it,
// nor inside the elements it holds.
TEST(XmlWriter, MixedContentIsWrittenOnItsLine)
{
    XmlDocument document;
    XmlNode* r = add(&document.root(), "r");
    XmlNode* p = add(r, "p");
    add(p, "#text", "Hello ");
    XmlNode* b = add(p, "b");
    add(b, "i", "big");
    add(b, "#text", " one");
    add(p, "!--", " c ");
    add(p, "?pi", "x");
    add(p, "e");
    add(p, "#text", "\nworld");
    XmlNode* list = add(r, "list");
    add(add(list, "item"), "v", "1");
    EXPECT_EQ(written(&document.root()), "<r>\r\n"
                                         "  <p>Hello <b><i>big</i> one</b><!-- c --><?pi x?><e />\r\n"
                                         "world</p>\r\n"
                                         "  <list>\r\n"
                                         "    <item>\r\n"
                                         "      <v>1</v>\r\n"
                                         "    </item>\r\n"
                                         "  </list>\r\n"
                                         "</r>\r\n");
    EXPECT_EQ(written(b), "    <b><i>big</i> one</b>\r\n");
}

// A deep chain inside mixed content is walked, not recursed into.
TEST(XmlWriter, DeepMixedContentDoesNotExhaustTheStack)
{
    XmlDocument document;
    XmlNode* node = add(&document.root(), "top");
    add(node, "#text", "t");
    for (int i = 0; i < 200'000; ++i)
        node = add(node, "d");
    const std::string text = written(&document.root());
    EXPECT_TRUE(text.starts_with("<top>t<d><d>"));
    EXPECT_TRUE(text.ends_with("</d></d></top>\r\n"));
}

TEST(XmlWriter, NothingForNoNodeNoStreamOrAnEmptyDocument)
{
    XmlDocument document;
    EXPECT_EQ(written(&document.root()), "");
    EXPECT_EQ(written(nullptr), "");
    // Nothing can be compared here; the call just has to return without using the null stream.
    writeXmlNode(&document.root(), nullptr);
}

class XmlWriteFile : public testing::Test {
protected:
    test::TempFolder temp;
    // Refers into temp, so temp must stay declared before it to be constructed first.
    const std::filesystem::path& folder = temp.path();
    MemoryLog log;
};

TEST_F(XmlWriteFile, EmptyDocumentGivesAnEmptyFileAndTheSavedLine)
{
    XmlDocument document;
    const std::string path = (folder / "out.xml").string();
    EXPECT_TRUE(writeXmlFile(document, path, log));
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(fileBytes(path), "");
    EXPECT_EQ(log.lines, std::vector<std::string>{"XML output saved to file '" + path + "'"});
    EXPECT_EQ(log.selected, 0);
}

TEST_F(XmlWriteFile, ReplacesAnExistingFile)
{
    const std::filesystem::path path = folder / "out.xml";
    // Far longer than the new document, so any old bytes left behind would show in the comparison.
    std::ofstream(path) << std::string(10'000, 'x');
    XmlDocument document;
    buildExample(document);
    EXPECT_TRUE(writeXmlFile(document, path.string(), log));
    EXPECT_EQ(fileBytes(path), written(&document.root()));
}

TEST_F(XmlWriteFile, FileThatCannotBeOpenedIsReported)
{
    XmlDocument document;
    EXPECT_FALSE(writeXmlFile(document, (folder / "no such folder" / "out.xml").string(), log));
    std::string withNul = (folder / "out.xml").string() + std::string(1, '\0') + "x";
    EXPECT_FALSE(writeXmlFile(document, withNul, log));
    EXPECT_FALSE(std::filesystem::exists(folder / "out.xml"));
    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "Error opening XML output file",
                             "   " + (folder / "no such folder" / "out.xml").string() + ": No such file or directory",
                             "Error opening XML output file",
                             // The NUL is shown, so that the name is not taken for a shorter one.
                             "   $'" + (folder / "out.xml").string() + "\\x00x': No such file or directory"}));
    EXPECT_EQ(log.selected, 3);
}

TEST_F(XmlWriteFile, LongSavedLineIsCutAt500Characters)
{
    // Two parts of about 250 characters push the line past 500 while keeping each single name
    // short enough for common file systems. The file is still saved under its full path; the log
    // line just loses its end.
    const std::filesystem::path dir = folder / std::string(250, 'd');
    std::filesystem::create_directories(dir);
    const std::string path = (dir / (std::string(250, 'p') + ".xml")).string();
    XmlDocument document;
    ASSERT_TRUE(writeXmlFile(document, path, log));
    const std::string full = "XML output saved to file '" + path + "'";
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], full.substr(0, 500));
}

}  // namespace
}  // namespace korvane
