/*
 * Hands the command line to run_desktop_app, which ends the process itself.
 */
#include "pagora/shell/run_desktop_app.hpp"

int main(int argc, char** argv) { pagora::shell::run_desktop_app(argc, argv); }
