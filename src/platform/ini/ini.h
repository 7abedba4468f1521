// Private-profile (INI) files for backends that have no such service: the
// semantics programs written for Windows rely on, in portable C++. Paths are
// UTF-8 on every system (wide paths on Windows); a UTF-8 byte-order mark at the
// start of a file is read as nothing and kept; CR, LF and CRLF all end lines. A file
// in UTF-16 with its byte-order mark (Notepad's "Unicode", little- or big-endian) is
// read and written in UTF-16, its names and values given and taken as UTF-8.
#pragma once

// The value of key in section of the file at path, or fallback when the file,
// section or key is absent or unreadable. Section and key names match whatever
// their letter case; the first match wins. One pair of double or single quotes
// around the value is taken off. At most capacity-1 bytes, always NUL-terminated
// (capacity > 0).
void iniRead(const char* path, const char* section, const char* key, const char* fallback,
             char* buffer, int capacity);

// Sets key in section to value, leaving every other byte of the file as it was;
// creates the file, its folder, the section or the key as needed. New lines take the
// line ends the file has; a file without any (a new one) gets the system's, CR LF on
// Windows and LF elsewhere. Atomic: the new
// file is written beside the old one, flushed, then renamed over it. On failure
// returns false with the reason (the system's words, UTF-8) in error. Never writes
// a key whose last iniRead found the file but could not read it: the value it would
// replace was never seen (a later read that succeeds lifts this).
bool iniWrite(const char* path, const char* section, const char* key, const char* value,
              char* error, int errorCapacity);
