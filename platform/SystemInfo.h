// Descriptions of the machine for the head of the HTML log: host name, operating system, language,
// processor, video adapter and memory. Each probe gives readable text and never fails; what cannot
// be found reads "Unknown" (or stays empty where the line has several parts). The parsers are
// separate so tests can feed them fixed file contents.
#pragma once

#include <string>

namespace platform {

std::string GetComputerNameText();
// The operating system's pretty name from /etc/os-release, then the kernel from uname.
std::string GetOsDescription();
// The English name of the language of the locale environment (LC_ALL, LC_MESSAGES, LANG).
std::string GetSystemLanguageName();
// Vendor, model and clock of the first processor in /proc/cpuinfo.
std::string GetCpuDescription();
// The renderer of the current GL context; "Unknown" when no context is current on this thread.
std::string GetVideoAdapterDescription();
// Physical and swap memory from /proc/meminfo.
std::string GetMemoryDescription();

std::string OsDescriptionFrom(const std::string& osRelease, const std::string& kernelName,
                              const std::string& kernelRelease);
std::string LanguageNameFrom(const std::string& locale);
std::string CpuDescriptionFrom(const std::string& cpuinfo);
std::string MemoryDescriptionFrom(const std::string& meminfo);

}  // namespace platform
