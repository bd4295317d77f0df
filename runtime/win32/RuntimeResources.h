// Resource identifiers of the runtime module (shared by the resource script and the code).
#pragma once

#define FLASHRT_CURSOR_HAND 101
#define FLASHRT_MENU_CONTEXT 201

// Context menu commands; the two a host may also send have fixed numbers.
#define FLASHRT_CMD_PLAY 20001
#define FLASHRT_CMD_REWIND 20002
#define FLASHRT_CMD_FORWARD 20003
#define FLASHRT_CMD_BACK 20004
#define FLASHRT_CMD_LOOP 20005
#define FLASHRT_CMD_ZOOM_IN 20006
#define FLASHRT_CMD_ZOOM_OUT 20007
#define FLASHRT_CMD_QUALITY_LOW 20008
#define FLASHRT_CMD_QUALITY_HIGH 20009
#define FLASHRT_CMD_SHOW_ALL 20034
#define FLASHRT_CMD_PRINT 20054

#define FLASHRT_VERSION_MAJOR 8
#define FLASHRT_VERSION_MINOR 0
#define FLASHRT_VERSION_BUILD 1
#define FLASHRT_VERSION_REVISION 0
#define FLASHRT_VERSION_TEXT "8.0.1.0"
