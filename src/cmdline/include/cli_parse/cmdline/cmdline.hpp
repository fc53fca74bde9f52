#pragma once
// The command-line parser library: declare a command tree, match an argument
// vector against it, read typed matches, render help and errors.

#include "cli_parse/cmdline/arg.hpp"
#include "cli_parse/cmdline/command.hpp"
#include "cli_parse/cmdline/defects.hpp"
#include "cli_parse/cmdline/error.hpp"
#include "cli_parse/cmdline/help.hpp"
#include "cli_parse/cmdline/matches.hpp"
#include "cli_parse/cmdline/parser.hpp"
#include "cli_parse/cmdline/result.hpp"
#include "cli_parse/cmdline/run.hpp"
#include "cli_parse/cmdline/suggest.hpp"
