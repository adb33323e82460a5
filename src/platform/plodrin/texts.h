// The numbers of the import library's own texts in the string table
// (German; the interface language's base is added when they are loaded).
#pragma once

#include "platform/win/types.h"

namespace plodrin::text {

inline constexpr UINT kPlainTextFilter = 30640;
inline constexpr UINT kCaption = 30641;
inline constexpr UINT kCannotRead = 30642;
inline constexpr UINT kCannotWrite = 30643;
inline constexpr UINT kUnrepresentable = 30644;
inline constexpr UINT kControlChars = 30645;
inline constexpr UINT kUnknownCodePage = 30646;
inline constexpr UINT kUnknownLanguage = 30647;
inline constexpr UINT kSameFile = 30648;
inline constexpr UINT kTooLarge = 30649;
inline constexpr UINT kOverwrite = 30650;
inline constexpr UINT kTargetExists = 30651;
inline constexpr UINT kMerged = 30652;
inline constexpr UINT kSummary = 30653;
inline constexpr UINT kBadProjectName = 30654;
inline constexpr UINT kCannotCreateProject = 30655;
inline constexpr UINT kNeedDestination = 30657;
inline constexpr UINT kNoDirectory = 30658;
inline constexpr UINT kParagraphTooLong = 30659;
inline constexpr UINT kLineEndTexts[] = {30662, 30663, 30664};

}  // namespace plodrin::text
