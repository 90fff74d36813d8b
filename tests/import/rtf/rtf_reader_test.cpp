/*
 * Feeds RTF source to the reader and compares the resulting blocks, written out in a compact text
 * notation. Most tests are tables of source and expected notation; others imitate the output of
 * particular word processors, or look at the comments that come back beside the blocks. The later
 * ones cover very deep or unfinished input, Scrivener's own markup, and notes that are looked up
 * through links. Plain text extraction and the decoding of text files close the set.
 */
#include "import/rtf/rtf_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import/rtf/code_page.h"

namespace wrenmoor::rtf {
namespace {

// One line per block: "p:" (or "p(center):"), "ol:" or "ul:", then the
// spans separated by "|", each "{marks}text" when it has marks; list items
// separated by " / ". Comment marks show as "c".
std::string describe_spans(const std::vector<Span>& spans) {
  std::string out;
  for (std::size_t i = 0; i < spans.size(); ++i) {
    if (i > 0) out += "|";
    std::string marks;
    for (const Mark& mark : spans[i].marks) {
      if (!marks.empty()) marks += ",";
      switch (mark.kind) {
        case MarkKind::Bold: marks += "b"; break;
        case MarkKind::Italic: marks += "i"; break;
        case MarkKind::Underline: marks += "u"; break;
        case MarkKind::Strikethrough: marks += "s"; break;
        case MarkKind::Link: marks += "link=" + mark.text; break;
        case MarkKind::Comment: marks += "c"; break;
        // A mark the notation does not know shows up as "?", so it breaks the comparison instead
        // of going unnoticed.
        default: marks += "?"; break;
      }
    }
    if (!marks.empty()) out += "{" + marks + "}";
    out += spans[i].text;
  }
  return out;
}

std::string describe(const std::vector<Block>& blocks) {
  std::string out;
  for (const Block& block : blocks) {
    if (!out.empty()) out += "\n";
    if (const auto* p = std::get_if<Paragraph>(&block)) {
      out += p->attrs.align ? "p(" + *p->attrs.align + "):" : "p:";
      out += describe_spans(p->spans);
    } else {
      // Whatever is not a paragraph is taken to be one of the two lists, so the notation holds for
      // these three block types. One that gains a further type needs its own branch before this
      // one.
      const auto* ordered = std::get_if<ListOrdered>(&block);
      const auto* unordered = std::get_if<ListUnordered>(&block);
      const std::vector<ListItem>& items = ordered ? ordered->items : unordered->items;
      out += ordered ? "ol:" : "ul:";
      for (std::size_t i = 0; i < items.size(); ++i) out += (i ? " / " : "") + describe_spans(items[i].spans);
    }
  }
  return out;
}

std::string read(std::string_view rtf) { return describe(rtf_to_blocks(rtf)); }

// Both members are views, not copies. Sources joined from several strings, as in the deep nesting
// cases, live until the end of the call to expect_cases, and the comparison happens inside that
// call.
struct Case {
  std::string_view rtf;
  std::string_view expected;
};

void expect_cases(const std::vector<Case>& cases) {
  // The source is added to the message because the cases share one line, which alone would not
  // tell which of them failed.
  for (const Case& c : cases) EXPECT_EQ(read(c.rtf), c.expected) << c.rtf;
}

TEST(RtfReader, ParagraphsMarksAndGroups) {
  // Neighbouring spans with equal marks merge, so "same{}same" is one span, and empty paragraphs
  // at the end are dropped while those in the middle stay. A backslash before a line feed ends a
  // paragraph, but a raw line feed means nothing. Control words stop after 32 letters: of the 36
  // in the long one, the last four, "ghij", come out as text. An extra closing brace is ignored.
  expect_cases({
      {R"({\rtf1 One\par Two})", "p:One\np:Two"},
      {R"({\rtf1 a {\b bold} c {\i\ul both}})", "p:a |{b}bold| c |{i,u}both"},
      {R"({\rtf1 same{}same})", "p:samesame"},
      {R"({\rtf1 end\par\par})", "p:end"},
      {R"({\rtf1 one\par\par two})", "p:one\np:\np:two"},
      {R"({\rtf1 {\b0 x}{\b1 y}\b a\b0 b})", "p:x|{b}ya|b"},
      {R"({\rtf1 \ul a\ulnone b\ul c\ul0 d\uld e\ulc2 f})", "p:{u}a|b|{u}c|d|{u}ef"},
      {R"({\rtf1 \strike s\striked0 t})", "p:{s}s|t"},
      {R"({\rtf1 \b\i\strike x\plain y})", "p:{b,i,s}x|y"},
      {R"({\rtf1 \qc centred\par \pard left\par \qr r\par \qj j\par \ql l})",
       "p(center):centred\np:left\np(right):r\np(justify):j\np:l"},
      {"{\\rtf1 Cocoa\\\nbreak}", "p:Cocoa\np:break"},
      {"{\\rtf1 raw\nline\r\nbreaks}", "p:rawlinebreaks"},
      {"plain text\nwithout RTF", "p:plain textwithout RTF"},
      {R"({\rtf1 extra}} brace})", "p:extra brace"},
      {R"({\rtf1 \abcdefghijklmnopqrstuvwxyzabcdefghij tail})", "p:ghij tail"},
      {R"({\rtf1 a\tab b\emdash\endash\bullet\lquote\rquote\ldblquote\rdblquote\~\_\-c\{\}\\})",
       "p:a\tb\u2014\u2013\u2022\u2018\u2019\u201C\u201D\u00A0\u2011c{}\\"},
      {"{\\rtf1 trailing\\", "p:trailing"},
  });
}

TEST(RtfReader, UnicodeAndEscapedBytes) {
  expect_cases({
      {R"({\rtf1\uc1 a\u8212?b})", "p:a\u2014b"},
      {R"({\rtf1\uc0 a\u8212?b})", "p:a\u2014?b"},
      {R"({\rtf1 \u-3913?})", "p:\uF0B7"},
      {R"({\rtf1 \u55357?\u56832?})", "p:\U0001F600"},
      {R"({\rtf1 \u56832?x})", "p:x"},
      {R"({\rtf1 caf\'e9 \'93q\'94})", "p:caf\u00E9 \u201Cq\u201D"},
      {R"({\rtf1 a\'zzb\'4})", "p:azzb4"},
      {R"({\rtf1\uc2 \u12354\'82\'a0x})", "p:\u3042x"},
      {"{\\rtf1 caf\xE9 na\xEFve}", "p:caf\u00E9 na\u00EFve"},
      {"{\\rtf1 d\xC3\xA9j\xC3\xA0}", "p:d\u00E9j\u00E0"},
  });
}

TEST(RtfReader, DestinationsFieldsFootnotesAndLists) {
  // Groups marked \* with an unknown name vanish whole. A field keeps its result text, but gets a
  // link only for a web address, not for a bookmark or a page number. A footnote becomes an italic
  // span in brackets with its spaces collapsed. The text of \listtext picks the list type: "1."
  // makes an ordered list, a bullet an unordered one. An item with \ls1 alone joins the unordered
  // list, and \pard ends it.
  expect_cases({
      {R"({\rtf1{\fonttbl{\f0 Times;}{\f1 Arial;}}{\*\generator Writer;}{\*\unknown x}text})", "p:text"},
      {R"({\rtf1{\field{\*\fldinst{HYPERLINK "https://Example.com/A"}}{\fldrslt link}} after})",
       "p:{link=https://Example.com/A}link| after"},
      {R"({\rtf1{\field{\*\fldinst HYPERLINK \l "bookmark"}{\fldrslt here}}})", "p:here"},
      {R"({\rtf1{\field{\*\fldinst PAGE}{\fldrslt 3}}})", "p:3"},
      {R"({\rtf1 Text{\footnote two    words}.})", "p:Text|{i} [two words]|."},
      {R"({\rtf1{\listtext 1.\tab}first\par{\listtext 2.\tab}second\par{\listtext \'95\tab}dot\par\ls1 bare\par\pard after})",
       "ol:first / second\nul:dot / bare\np:after"},
  });
}

TEST(RtfReader, CocoaDialect) {
  const std::string cocoa =
      "{\\rtf1\\ansi\\ansicpg1252\\cocoartf2639\n\\cocoatextscaling0\\cocoaplatform0"
      "{\\fonttbl\\f0\\fnil\\fcharset0 Palatino-Roman;}\n{\\colortbl;\\red255\\green255\\blue255;}\n"
      "{\\*\\expandedcolortbl;;}\n\\pard\\tx560\\pardirnatural\\partightenfactor0\n\n"
      "\\f0\\fs26 \\cf0 \\uc0\\u8220 Caf\\'e9,\\u8221  she said.\\\n"
      "{\\listtext\t\\uc0\\u8226 \t}\\ls1 item\\\n\\pard {\\b Bold} end}";
  EXPECT_EQ(read(cocoa), "p:\u201CCaf\u00E9,\u201D she said.\nul:item\np:{b}Bold| end");
}

TEST(RtfReader, WindowsDialectWithPictures) {
  const std::string windows =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fnil Calibri;}}\r\n"
      "\\pard\\sa200 \\u1055?\\u1088?\\u1080?\\u1074?\\u1077?\\u1090? world\\par\r\n"
      "{\\*\\shppict{\\pict\\pngblip\\picw10\\pich10 89504e470d0a1a0a0000000d4948445200}}"
      "{\\nonshppict{\\pict\\wmetafile8 0100090000}}after\\par\r\n}";
  EXPECT_EQ(read(windows), "p:\u041F\u0440\u0438\u0432\u0435\u0442 world\np:after");
}

TEST(RtfReader, WordProcessorDialectWithCodePageBinAndFootnotes) {
  // Font 0 has charset 0, yet its bytes follow the document's code page 1251, so \'cf is U+041F.
  // The five bytes after \bin5 are a closing brace, an opening brace, two backslashes and a
  // closing brace; counted as RTF, they would end the picture group too soon. Both list items
  // carry \ls1, and only their \listtext tells a bullet from a number.
  const std::string word =
      "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}"
      "{\\f1\\fnil\\fcharset2 Symbol;}}{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc23}}}"
      "{\\*\\listoverridetable{\\listoverride\\ls1}}{\\info{\\title T}{\\author A}}\n"
      "\\pard\\plain \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2{\\super\\chftn}{\\footnote\\pard\\plain{\\super\\chftn} "
      "\\'f1\\'ed\\'ee\\'f1\\'ea\\'e0}\\par\n"
      "{\\*\\blipuid x}{\\pict\\pngblip\\bin5 }{\\\\}}after\\par\n"
      "{\\listtext\\pard\\plain\\f1 \\'b7\\tab}\\ls1\\ilvl0 one\\par\n"
      "{\\listtext\\pard\\plain 1.\\tab}\\ls1 two\\par\n"
      "\\pard end\\par}";
  EXPECT_EQ(read(word),
            "p:\u041F\u0440\u0438\u0432\u0435\u0442|{i} [\u0441\u043D\u043E\u0441\u043A\u0430]\n"
            "p:after\nul:one\nol:two\np:end");
}

TEST(RtfReader, CodePagesOfFontsAndDocuments) {
  // A font's own charset wins over the document's code page: under charset 204, \'cc is U+041C
  // although the document says 1252. A code page number that is not known still reads \'e9 as
  // U+00E9.
  expect_cases({
      // A Cyrillic font in a Western document, as WordPad writes it.
      {"{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}{\\f1\\fnil\\fcharset204 Arial;}}"
       "\\f0 caf\\'e9 \\f1\\'cc\\'e8\\'f0}",
       "p:caf\u00E9 \u041C\u0438\u0440"},
      {"{\\rtf1\\ansi\\ansicpg1253 \\'e1\\'e2\\'e3}", "p:\u03B1\u03B2\u03B3"},
      {"{\\rtf1\\ansi\\ansicpg1250 \\'9a\\'e8}", "p:\u0161\u010D"},
      // Shift-JIS: a double-byte character whose trail byte is plain text.
      {"{\\rtf1\\ansi\\ansicpg932 \\'82\\'a0\\'83A}", "p:\u3042\u30A2"},
      {"{\\rtf1\\mac caf\\'8e}", "p:caf\u00E9"},
      {"{\\rtf1\\ansi\\ansicpg99999 caf\\'e9}", "p:caf\u00E9"},
  });
}

TEST(RtfReader, HostileInputStaysBounded) {
  // Deep nesting: beyond the limit the text still comes in, flattened into
  // the deepest group kept; braces still pair, and what the flattened groups
  // changed ends with them.
  const auto nested = [](int depth, const std::string& inside) {
    return std::string(static_cast<std::size_t>(depth), '{') + inside + std::string(static_cast<std::size_t>(depth), '}');
  };
  // With the outer group, 1023 more make 1024 levels. Further down, groups no longer restore
  // formatting by themselves, so in the second case \b reaches past its own brace to the "x" and
  // ends before "Z". Unknown destinations and font tables are still skipped there, whereas
  // footnotes and fields lose their special form and leave bare text: "keptlink".
  expect_cases({
      {"{\\rtf1 A " + nested(1023, "word") + " Z}", "p:A word Z"},
      {"{\\rtf1 A " + nested(5000, "{\\b deep}{\\*\\unknown no}{\\fonttbl{\\f0 Times;}}x") + " Z}",
       "p:A |{b}deepx| Z"},
      {"{\\rtf1 A " + nested(3000, "{\\footnote kept}{\\field{\\*\\fldinst HYPERLINK \"https://x\"}{\\fldrslt link}}") +
           " Z}",
       "p:A keptlink Z"},
      {"{\\rtf1 A " + nested(2000, "\\b bold") + " Z}", "p:A |{b}bold| Z"},
  });

  // Megabytes of opening braces.
  const std::string braces = "{\\rtf1 x" + std::string(10'000'000, '{');
  // None of these groups is ever closed, yet the text before them must come out, and without a
  // call stack that grows with the nesting.
  EXPECT_EQ(read(braces), "p:x");

  // Binary data holds braces and backslashes that are not RTF.
  EXPECT_EQ(read("{\\rtf1 a{\\*\\data\\bin7 }\\{\\par}b}"), "p:ab");
  // The count is larger than what is left of the input, so reading simply ends there.
  EXPECT_EQ(read("{\\rtf1 a\\bin999999"), "p:a");

  // A field result at the top level has no field around it.
  EXPECT_EQ(read("\\fldrslt text}"), "p:text");

  // A huge fallback count stays inside the group of its \u.
  EXPECT_EQ(read("{\\rtf1 {\\uc2147483647\\u8212 skipped} kept\\par next}"), "p:\u2014 kept\np:next");

  // Unterminated Scrivener markup, over and over: one search, not one each.
  std::string markup = "{\\rtf1 ";
  for (int i = 0; i < 200'000; ++i) markup += "\\Scrv_fn;";
  // Without its end tag each \Scrv is an unknown control word and goes, leaving the four
  // characters "_fn;" as text. That gives 800,000 in all.
  EXPECT_EQ(rtf_to_plain_text(markup + "}").size(), 200'000u * 4);
}

TEST(RtfReader, ScrivenerAnnotationsFootnotesAndStyleTags) {
  const std::string rtf =
      "{\\rtf1\\ansi\\ansicpg1252 <$Scr_Ps::0>The river{\\Scrv_annot \\color={\\R=1.0\\G=0.0\\B=0.0} "
      "\\text=Check the caf\\'e9 name\\end_Scrv_annot} ran{\\Scrv_fn=\\uc0 A n\\u333 te\\end_Scrv_fn} "
      "<$Scr_Cs::1>deep<!$Scr_Cs::1>.<!$Scr_Ps::0>\\par\n"
      "{\\Scrv_annot \\text=Opening note\\end_Scrv_annot} First words}";
  const RtfContent content = read_rtf(rtf);
  // An annotation has no range of its own, so its comment is put on the word before it, "river".
  // At the start of a paragraph there is none, and the word after it is marked instead. The $Scr
  // tags for styles disappear and their text stays.
  EXPECT_EQ(describe(content.blocks), "p:The |{c}river| ran|{i} [A n\u014Dte]| deep.\np: |{c}First| words");
  // Stops the test here if the number is wrong, as the lines below index the list.
  ASSERT_EQ(content.comments.size(), 2u);
  EXPECT_EQ(content.comments[0].text, "Check the caf\u00E9 name");
  EXPECT_EQ(content.comments[1].text, "Opening note");
  const auto* first = std::get_if<Paragraph>(&content.blocks[0]);
  ASSERT_TRUE(first);
  // The mark in the text and the entry in the list find each other through this id alone.
  EXPECT_EQ(first->spans[1].marks.back().comment, content.comments[0].id);

  // Unterminated markup is ordinary text.
  EXPECT_EQ(read("{\\rtf1 a{\\Scrv_fn=b}}"), "p:a_fn=b");
}

// Scrivener 3 writes its markup as escaped text; both forms are markup.
TEST(RtfReader, ScrivenerMarkupWrittenAsEscapedText) {
  const RtfContent annotated = read_rtf(
      R"({\rtf1 Fix{\cf2 \{\\Scrv_annot \\color=\{\\R=1\\G=0\\B=0\} \\text=fix th\'e9s\\end_Scrv_annot\}} now})");
  // The note's text is still RTF in this form, so its \'e9 is decoded, while the braces and
  // backslashes of the markup are themselves escaped characters.
  EXPECT_EQ(describe(annotated.blocks), "p:{c}Fix| now");
  ASSERT_EQ(annotated.comments.size(), 1u);
  EXPECT_EQ(annotated.comments[0].text, "fix th\u00E9s");

  // Paragraph style markup goes and the text it encloses stays, with its marks. Text that
  // resembles markup but has no end tag, or a name the reader does not handle, comes out literally
  // with braces and backslash.
  expect_cases({
      {R"({\rtf1 Claim\{\\Scrv_fn=a  note\\end_Scrv_fn\}.})", "p:Claim|{i} [a note]|."},
      {R"({\rtf1 \{\\Scrv_ps=Body\}Kept {\b text}\\end_Scrv_ps\} after})", "p:Kept |{b}text| after"},
      {R"({\rtf1 {\Scrv_ps=Body}Kept text\end_Scrv_ps} after\par next})", "p:Kept text after\np:next"},
      {R"({\rtf1 <$Scr_Ps::0>Styled <$Scr_Cs::1>words<!$Scr_Cs::1><!$Scr_Ps::0>\par})", "p:Styled words"},
      // A group the markup closes inside it is closed for the text after it.
      {R"({\rtf1 {\b a word{\cf2 \{\\Scrv_annot \\text=fix}\cf3 this\\end_Scrv_annot\} still bold} plain})",
       "p:{b}a |{b,c}word|{b} still bold| plain"},
      // Unterminated, or markup of another kind: text.
      {R"({\rtf1 a\{\\Scrv_fn=b\})", "p:a{\\Scrv_fn=b}"},
      {R"({\rtf1 \{\\Scrv_other\}})", "p:{\\Scrv_other}"},
  });
}

TEST(RtfReader, LinkedCommentsAndFootnotes) {
  LinkedNotes notes;
  // The key is in upper case and the link in the source in lower case, and the two must still
  // match. The flag decides the form: false puts a comment on the linked passage, true adds a
  // footnote after it. The unknown id in the source yields neither, just its text.
  notes["C0FFEE00-0000-4000-8000-000000000001"] = {"Is this right?", false, std::nullopt};
  notes["F00D0000-0000-4000-8000-000000000002"] = {"Source:  the   archive", true, std::nullopt};
  const std::string rtf =
      "{\\rtf1 A {\\field{\\*\\fldinst{HYPERLINK \"scrivcmt://c0ffee00-0000-4000-8000-000000000001\"}}"
      "{\\fldrslt commented passage}} and {\\field{\\*\\fldinst{HYPERLINK "
      "\"scrivcmt://F00D0000-0000-4000-8000-000000000002\"}}{\\fldrslt a claim}}. "
      "{\\field{\\*\\fldinst{HYPERLINK \"scrivcmt://UNKNOWN\"}}{\\fldrslt plain}}}";
  const RtfContent content = read_rtf(rtf, &notes);
  EXPECT_EQ(describe(content.blocks), "p:A |{c}commented passage| and a claim|{i} [Source: the archive]|. plain");
  ASSERT_EQ(content.comments.size(), 1u);
  EXPECT_EQ(content.comments[0].text, "Is this right?");
  // Without the notes the fields are plain text.
  EXPECT_EQ(read(rtf), "p:A commented passage and a claim. plain");
}

TEST(RtfReader, PlainTextOfNotes) {
  // Paragraphs are joined with a line feed, and the empty or blank ones at the end leave no trace.
  EXPECT_EQ(rtf_to_plain_text("{\\rtf1 First\\par Second\\par\\par  }"), "First\nSecond");
  EXPECT_EQ(rtf_to_plain_text("{\\rtf1 \\par }"), "");
}

TEST(CodePage, DecodesTextFiles) {
  EXPECT_EQ(decode_text_file("\xEF\xBB\xBFS\xC3\xADnopsis"), "S\u00EDnopsis");
  // No byte order mark and not valid UTF-8, so the bytes are read as Windows-1252.
  EXPECT_EQ(decode_text_file("S\xEDnopsis \x93q\x94"), "S\u00EDnopsis \u201Cq\u201D");
  // The lengths are given because the texts contain NUL bytes. The first two bytes set the byte
  // order: here "=" and D8 make D83D, 00 and DE make DE00, and the pair is U+1F600. The mark
  // itself is not part of the result.
  EXPECT_EQ(decode_text_file(std::string("\xFF\xFEH\0\xED\0=\xD8\x00\xDE", 10)), "H\u00ED\U0001F600");
  EXPECT_EQ(decode_text_file(std::string("\xFE\xFF\0H\0\xED", 6)), "H\u00ED");
}

}  // namespace
}  // namespace wrenmoor::rtf
