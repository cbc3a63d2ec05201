// A stand-in program for the launch tests under Wine: started, it leaves an
// empty file named after itself with ".ran" added ("named.exe.ran") beside
// itself, and ends. Built by the test script that uses it.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  static wchar_t path[32768];
  const DWORD length = GetModuleFileNameW(nullptr, path, 32760);
  if (length == 0 || length >= 32760) return 1;
  lstrcpyW(path + length, L".ran");
  HANDLE file =
      CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  CloseHandle(file);
  return 0;
}
