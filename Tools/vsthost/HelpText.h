// vsthost's help, made from the subcommand table: the overview that
// `vsthost --help` prints and each subcommand's own.
#pragma once

#include <string>
#include <vector>

#include "Subcommand.h"

// Every subcommand's usage and summary, what PLUGIN defaults to, the
// examples of all of them and the exit statuses.
std::string OverviewHelp(const std::vector<TSubcommandHelp>& Subcommands, const std::string& DefaultPluginHelp);

// One subcommand's usage, notes, options, examples and the exit statuses.
std::string SubcommandHelpText(const TSubcommandHelp& Subcommand);
