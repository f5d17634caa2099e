// The Windows 3.1 interface as the add-in sees it: the platform's types with
// their 16-bit widths, and the KERNEL, USER and GDI calls the add-in makes.
// Declarations are written from what the add-in needs; values the add-in does
// not depend on follow the platform's documented ones.
#ifndef TAVIXL_WIN16_H
#define TAVIXL_WIN16_H

#include <stdint.h>

typedef int16_t BOOL;
typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef uint16_t UINT;
typedef char *LPSTR;
typedef const char *LPCSTR;

#define FALSE 0
#define TRUE 1

extern "C" {

// The length of a zero-terminated text, in bytes.
int16_t lstrlen(LPCSTR text);

// Private profile files. A file named without a directory lives in the
// platform's Windows directory.

// Copies the value of key in section of file into buffer, cut to size - 1
// characters and terminated; copies defaultText instead when the file, the
// section or the key does not exist. Section and key names match without
// regard to case. Answers the number of characters copied.
int16_t GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR buffer,
                                int16_t size, LPCSTR file);

// Sets key in section of file to value, creating the file, the section and
// the key where missing; a null value deletes the key, a null key the whole
// section. Every other line of the file stays as it was, and the file is
// replaced atomically. Answers FALSE when the file could not be written, in
// which case it is left as it was.
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);
}

#endif
