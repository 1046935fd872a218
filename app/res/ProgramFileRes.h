// ProgramFileRes.h: the version that the program and its crash report sender
// state in their version resources (ProgramFile.rc) and the about box shows.
#pragma once

#define ZM_VERSION_NUMBERS 1, 0, 14, 0
#define ZM_VERSION_TEXT "1.0.14.0"
