/*
 * Passes the joined command line to GameMain and returns its result.
 */
#include "game/app/GameMain.h"

int main(int argc, char** argv) { return GameMain(JoinCommandLine(argc, argv)); }
