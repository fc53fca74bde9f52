#pragma once
// The command-line parser library: declare a command tree, match an argument
// vector against it, read typed matches, render help and errors.

#include "cmdline/arg.hpp"
#include "cmdline/command.hpp"
#include "cmdline/defects.hpp"
#include "cmdline/error.hpp"
#include "cmdline/help.hpp"
#include "cmdline/matches.hpp"
#include "cmdline/parser.hpp"
#include "cmdline/result.hpp"
#include "cmdline/suggest.hpp"
