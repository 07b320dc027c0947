/*
 * Builds the fixed text pieces of the HTML log and the rule for carrying earlier runs. The head's
 * seven lines and the "Computername:" label in each start-up block are the markers
 * GameLogCarriedLines depends on. Changing either text changes which lines an earlier file hands
 * on. Machine texts are escaped here, while entry text in GameLogRow is taken as given.
 */
#include "Tamberin/Core/Log/GameLogHtml.h"

#include <cstdio>
#include <vector>

#include "platform/SystemInfo.h"

namespace Tamberin {

namespace {

// The separator rows in the start-up block.
const std::string kDashes(224, '-');
// Any line holding this label counts as the start of one run.
const char kComputerName[] = "Computername:";
// Runs an earlier log hands on to the next.
constexpr int kCarriedRuns = 5;
// Lines of the head every log begins with.
constexpr size_t kHeadLines = 7;

// Zero-pads to two digits, so 7 becomes "07". Values of 100 and up keep all their digits.
std::string TwoDigits(int value) {
  char text[16];
  std::snprintf(text, sizeof(text), "%02d", value);
  return text;
}

}  // namespace

SSystemInfo ProbeSystemInfo() {
  return {platform::GetComputerNameText(), platform::GetOsDescription(),  platform::GetSystemLanguageName(),
          platform::GetCpuDescription(),   platform::GetVideoAdapterDescription(), platform::GetMemoryDescription()};
}

// Built once. CGameLog's append check compares its exact bytes against the start of the file.
const std::string& GameLogHead() {
  static const std::string head =
      "<html>\n<head>\n<title>Game log</title></head>\n<body>\n"
      "\t\t<P><FONT face=\"Arial\" color=\"#999999\">\n"
      "\t\t\t<TABLE id=\"Table1\" cellSpacing=\"0\" cellPadding=\"0\" border=\"0\">\n"
      "\t\t\t\t<TBODY>\n";
  return head;
}

const std::string& GameLogClosing() {
  static const std::string closing = "</TBODY></TABLE></FONT><FONT color=\"#999999\"></P></FONT></body></html>";
  return closing;
}

std::string GameLogStartupBlock(const std::tm& start, const SSystemInfo& info) {
  // tm_mon counts from 0 and tm_year from 1900, hence the +1 and the +1900. The day comes first,
  // then the month, the year and hours:minutes.
  const std::string date = TwoDigits(start.tm_mday) + "." + TwoDigits(start.tm_mon + 1) + "." +
                           std::to_string(start.tm_year + 1900) + ", " + TwoDigits(start.tm_hour) + ":" +
                           TwoDigits(start.tm_min);
  return "\t\t\t\t\t<TR>\n\t\t\t\t\t\t<TD colSpan=\"2\" height=\"19\"><FONT color=\"#999999\" size=\"2\">" + kDashes +
         "</FONT>\n\t\t\t</TD></TR>\n\t\t\t<TR>\n\t\t\t\t<TD width=\"96\" colSpan=\"2\" height=\"1\">\n"
         "\t\t\t\t\t<P><STRONG><FONT color=\"black\" size=\"2\">" +
         date +
         "</FONT></STRONG></P>\n\t\t\t\t</TD>\n\t\t\t</TR>\n"
         "\t\t\t\t\t<TR>\n\t\t\t\t\t\t<TD colSpan=\"2\" height=\"19\"><FONT color=\"#999999\" size=\"2\">" +
         kDashes +
         "</FONT>\n\t\t\t</TD></TR>\n\t\t\t<TR>\n\t\t\t\t<TD width=\"96\" colSpan=\"2\" height=\"1\">\n"
         "\t\t\t\t\t<P><FONT color=\"black\" size=\"2\">Computername: " +
         EscapeHtml(info.computerName) +
         "</FONT></P>\n\t\t\t\t</TD>\n\t\t\t</TR>\n\t\t\t<TR>\n\t\t\t\t<TD width=\"96\" colSpan=\"2\" height=\"1\">\n"
         "\t\t\t\t\t<P><FONT color=\"black\" size=\"2\">OS: " +
         EscapeHtml(info.os) +
         "</FONT></P>\n\t\t\t\t</TD>\n\t\t\t</TR>\n\t\t\t<TR>\n\t\t\t\t<TD width=\"96\" colSpan=\"2\" height=\"1\">\n"
         "\t\t\t\t\t<P><FONT color=\"black\" size=\"2\">Language: " +
         EscapeHtml(info.language) +
         "</FONT></P>\n\t\t\t\t</TD>\n</TR>\n\t\t\t<TR>\n\t\t\t\t<TD width=\"96\" colSpan=\"2\" height=\"1\">\n"
         "\t\t\t\t\t<P><FONT color=\"black\" size=\"2\">Processor: " +
         EscapeHtml(info.processor) +
         "</FONT></P>\n\t\t\t\t</TD>\n</TR>\n\t\t\t<TR>\n\t\t\t\t<TD width=\"96\" colSpan=\"2\" height=\"1\">\n"
         "\t\t\t\t\t<P><FONT color=\"black\" size=\"2\">Video: " +
         EscapeHtml(info.video) +
         "</FONT></P>\n\t\t\t\t</TD>\n\t\t\t</TR>\n\t\t\t<TR>\n\t\t\t\t<TD colSpan=\"2\" height=\"1\">\n"
         "\t\t\t\t\t<P><FONT color=\"black\" size=\"2\">Memory status: " +
         EscapeHtml(info.memory) +
         "\t\t\t\t\t</FONT></P>\n\t\t\t\t</TD>\n\t\t\t</TR>\n"
         "\t\t\t<TR>\n\t\t\t\t<TD colSpan=\"2\" height=\"17\"><FONT color=\"#999999\" size=\"2\">" +
         kDashes + "</FONT>\n\t\t\t\t</TD>\n\t\t\t</TR>\n";
}

std::string GameLogRow(const std::tm& time, const std::string& text) {
  return "<TR>\n\t<TD width=\"12\" height=\"8\" valign=\"TOP\"><FONT color=\"#999999\" size=\"2\">\n" +
         TwoDigits(time.tm_hour) + ":" + TwoDigits(time.tm_min) + ":" + TwoDigits(time.tm_sec) +
         ":  \t\t</FONT></TD>\t<TD width=\"1800\" height=\"8\"><FONT size=\"2\">\n"
         "\t<FONT color=\"black\" size=\"2\">\n" +
         text + "\t</FONT></TD>\n</TR>\n";
}

std::string GameLogCarriedLines(const std::string& earlier) {
  // A file with no start-up block at all carries nothing.
  if (earlier.find(kComputerName) == std::string::npos) return "";
  // Each line keeps its line feed; the text after the last one (normally the closing text, or a
  // line cut short) is a line of its own and is never carried.
  std::vector<std::string> lines;
  size_t begin = 0;
  for (size_t end = earlier.find('\n'); end != std::string::npos; end = earlier.find('\n', begin)) {
    lines.push_back(earlier.substr(begin, end + 1 - begin));
    begin = end + 1;
  }
  const size_t count = lines.size();  // the line after the last line feed is left out already
  // A file holding only the head, or less, carries nothing.
  if (count <= kHeadLines) return "";
  // If fewer than five labels are found, first stays at the end of the head and every line after
  // it is carried.
  size_t first = kHeadLines;
  int found = 0;
  // Walks back from the last line, stopping before the head. With seven runs, the fifth label met
  // from the end belongs to the third run, so the first two runs are dropped. With the new
  // start-up block added, the next file then holds six runs.
  for (size_t index = count; index-- > kHeadLines;) {
    if (lines[index].find(kComputerName) == std::string::npos) continue;
    if (++found == kCarriedRuns) {
      // From the computer-name row's own table row on (it opens two lines above).
      first = index >= kHeadLines + 2 ? index - 2 : kHeadLines;
      break;
    }
  }
  std::string carried;
  for (size_t index = first; index < count; ++index) carried += lines[index];
  return carried;
}

// Works byte by byte, so UTF-8 multi-byte characters pass through unchanged. The reserve covers
// only the case with nothing to replace.
std::string EscapeHtml(const std::string& text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '&': escaped += "&amp;"; break;
      case '"': escaped += "&quot;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

}  // namespace Tamberin
