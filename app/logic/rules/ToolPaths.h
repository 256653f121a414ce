#pragma once
// Where the two external configurator tools are. A tool is named by an optional path in the
// settings, or else found on PATH under its program name. Either way only an absolute path to
// an existing, executable regular file is accepted: the path is started as it stands, with no
// shell and no arguments, so nothing in it is ever interpreted.

#include <string>
#include <string_view>

namespace zel {

enum class ExternalTool { Zel093, ZelEditor };

// "zel-093", "zeleditor".
std::string_view ToolProgramName(ExternalTool tool);

// An absolute path to an existing regular file (symbolic links followed) that this process
// may execute.
bool IsAcceptableTool(const std::string& path);

// The tool's path, or empty when it is not found. A configured path decides alone: when it is
// set but not acceptable the tool is not found (another program of the same name on PATH is
// never started in its place). Otherwise the absolute folders of `searchPath` (':'-separated)
// are tried in order; empty and relative entries are skipped.
std::string FindTool(std::string_view configuredPath, std::string_view programName,
                     std::string_view searchPath);

}  // namespace zel
