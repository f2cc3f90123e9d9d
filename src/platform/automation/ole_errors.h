#pragma once
// Automation failure codes and the texts the system gives for them.
#include <cstdint>
#include <string>

namespace automation {

constexpr std::uint32_t E_FAIL_CODE = 0x80004005;
constexpr std::uint32_t CO_E_NOTINITIALIZED = 0x800401F0;
constexpr std::uint32_t CO_E_CLASSSTRING = 0x800401F3;
constexpr std::uint32_t DISP_E_MEMBERNOTFOUND = 0x80020003;
constexpr std::uint32_t DISP_E_TYPEMISMATCH = 0x80020005;
constexpr std::uint32_t DISP_E_UNKNOWNNAME = 0x80020006;
constexpr std::uint32_t DISP_E_BADPARAMCOUNT = 0x8002000E;
constexpr std::uint32_t RPC_E_DISCONNECTED = 0x80010108;

// The system's text for the code, or "OLE error " and the code in eight hexadecimal digits.
std::string errorText(std::uint32_t code);

// Raises rtl::EOleSysError with the code and its text.
[[noreturn]] void raiseError(std::uint32_t code);

} // namespace automation
