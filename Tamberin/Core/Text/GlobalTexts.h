// Texts the program itself supplies: the built-in string-table keys with their default texts,
// the text shown for a missing key, element and tag names of saved data, the icon names the tool
// scan looks for, and the notification a text field posts.
#pragma once

namespace Tamberin {

inline constexpr char STR_NO_SOUND_CARD[] = "NO_SOUND_CARD";
inline constexpr char STR_NO_SOUND_CARD_TEXT[] = "Sound card not detected. The game will continue without audio.";
inline constexpr char STR_WARNING[] = "WARNING";
inline constexpr char STR_WARNING_TEXT[] = "Warning!";
inline constexpr char STR_FORCING_FULLSCREEN[] = "FORCING_FULLSCREEN";
inline constexpr char STR_FORCING_FULLSCREEN_TEXT[] =
    "Your screen resolution is not supported for windowed game mode.\nGame will be automatically switched to full "
    "screen.";
inline constexpr char STR_CANNOT_SWITCH_WINDOWED[] = "CANNOT_SWITCH_WINDOWED";
inline constexpr char STR_CANNOT_SWITCH_WINDOWED_TEXT[] =
    "The game cannot be switched to windowed mode\nbecause your screen resolution is not supported.";
inline constexpr char STR_NO_STRING[] = "$ NO STRING $";

inline constexpr char PREF_MUSIC_VOLUME[] = "MusicVolume";
inline constexpr char PREF_SOUND_VOLUME[] = "SoundVolume";
inline constexpr char PREF_FULLSCREEN[] = "Fullscreen";
inline constexpr char PREF_CUSTOM_CURSOR[] = "CustomCursor";
inline constexpr char PREF_PREFERENCES[] = "Preferences";
inline constexpr char PREF_DATA[] = "Data";

inline constexpr char DEFAULT_TAG_NAME[] = "Default";

inline constexpr char TOOL_INV_ICON[] = "InvIcon";
inline constexpr char TOOL_WND_ICON[] = "WndIcon";
inline constexpr char TOOL_EMPTY_ICON[] = "EmptyIcon";

inline constexpr char NOTIFICATION_TEXT_CHANGED[] = "TextChanged";

inline constexpr char BUILD_TAG[] = "27Oct2010_Kestova";

}  // namespace Tamberin
