// The worked examples of the code text: the wizard's choices and the code
// text they give, byte for byte, CR LF at the end of every line. Shared by
// the generator's, the command-line program's and the add-in's tests and by
// the benchmark, so the expected texts are written once. Plain C++.
#pragma once

#include "codegen.h"

#include <string_view>

namespace worked_examples {

// A finish at step 3 with variables and their declarations: question icon,
// Yes/No/Cancel with the first default, prompt "Save changes?", title
// "Editor", nothing else filled in.
inline const codegen::GenerationInputs kSaveChanges{
    .step = 3,
    .useSettings = 0,
    .useVariables = 1,
    .declareVariables = 1,
    .icon = 32,
    .buttonGroup = 3,
    .defaultButton = 0,
    .prompt = "Save changes?",
    .systemModal = 0,
    .title = "Editor",
    .helpFile = "",
    .contextId = "",
};
inline constexpr std::string_view kSaveChangesCode =
    "Dim sPrompt     As String\r\n"
    "Dim sTitle      As String\r\n"
    "Dim nReply      As Integer\r\n"
    "\r\n"
    "\tsPrompt = \"Save changes?\"\r\n"
    "\tsTitle = \"Editor\"\r\n"
    "\r\n"
    "\tnReply = MsgBox (sPrompt, vbQuestion + vbYesNoCancel + vbDefaultButton1, sTitle)\r\n"
    "\r\n"
    "\tSelect Case nReply\r\n"
    "\t\tCase vbYes:\r\n"
    "\t\tCase vbNo:\r\n"
    "\t\tCase vbCancel:\r\n"
    "\tEnd Select\r\n"
    "\r\n";

// A finish at step 1 with literals: a two-line prompt and the information
// icon; the buttons chosen do not count yet.
inline const codegen::GenerationInputs kHelloWorld{
    .step = 1,
    .useSettings = 0,
    .useVariables = 0,
    .declareVariables = 1,
    .icon = 64,
    .buttonGroup = 3,
    .defaultButton = 0,
    .prompt = "Hello\r\nWorld",
    .systemModal = 0,
    .title = "",
    .helpFile = "",
    .contextId = "",
};
inline constexpr std::string_view kHelloWorldCode =
    "\r\n"
    "\r\n"
    "\tMsgBox \"Hello\" & vbCrLf & \"World\", vbInformation\r\n"
    "\r\n"
    "\r\n";

// A finish at step 3 with literals: critical icon, OK alone, system modal,
// no title but a help file and context number.
inline const codegen::GenerationInputs kDiskFull{
    .step = 3,
    .useSettings = 0,
    .useVariables = 0,
    .declareVariables = 1,
    .icon = 16,
    .buttonGroup = 0,
    .defaultButton = 0,
    .prompt = "Disk full",
    .systemModal = 1,
    .title = "",
    .helpFile = "app.hlp",
    .contextId = "12",
};
inline constexpr std::string_view kDiskFullCode =
    "\r\n"
    "\r\n"
    "\tMsgBox \"Disk full\", vbCritical + vbOKOnly + vbSystemModal,, \"app.hlp\", 12\r\n"
    "\r\n"
    "\r\n";

// A finish at step 2 with literals: exclamation icon, OK/Cancel with the
// second default; only the reply variable is declared.
inline const codegen::GenerationInputs kRetry{
    .step = 2,
    .useSettings = 0,
    .useVariables = 0,
    .declareVariables = 1,
    .icon = 48,
    .buttonGroup = 1,
    .defaultButton = 256,
    .prompt = "Retry?",
    .systemModal = 0,
    .title = "",
    .helpFile = "",
    .contextId = "",
};
inline constexpr std::string_view kRetryCode =
    "Dim nReply      As Integer\r\n"
    "\r\n"
    "\r\n"
    "\tnReply = MsgBox (\"Retry?\", vbExclamation + vbOKCancel + vbDefaultButton2)\r\n"
    "\r\n"
    "\tSelect Case nReply\r\n"
    "\t\tCase vbOK:\r\n"
    "\t\tCase vbCancel:\r\n"
    "\tEnd Select\r\n"
    "\r\n";

} // namespace worked_examples
