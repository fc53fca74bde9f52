// vcs: the command line of a version control tool in the manner of git,
// declared and read with cli_parse's parser (the tree is vcs_cli.cpp). It
// prints the command it was given and one "key=value" line per field:
//   vcs -v commit -am "first"      vcs log -n 3 main -- src      vcs remote --help
#include <optional>
#include <string>
#include <string_view>

#include "cli_parse/cmdline/cmdline.hpp"
#include "vcs_cli.hpp"

namespace {

using cli_parse::cmdline::Matches;

std::string_view word(bool flag) {
  return flag ? "true" : "false";
}

// `command=<subcommand words>`, then one `key=value` line per field: the
// global ones, then the command's in declaration order; a list one line per
// value, an absent value `none`, flags `true`/`false`. An unknown command
// word is `command=external`, `external=<word>` and an `arg=` line for each
// later word. `matches` is the parse that wrote `o`.
std::string report(const vcs::Options& o, Matches& matches) {
  std::string out;
  const auto line = [&out](std::string_view key, std::string_view value) {
    out.append(key).append("=").append(value).append("\n");
  };
  const auto each = [&line](std::string_view key, const auto& values) {
    for (const auto& value : values) line(key, std::string_view(value));
  };
  const auto optional = [&line](std::string_view key, const std::optional<std::string>& value,
                                std::string_view absent) { line(key, value ? *value : absent); };

  std::string command;
  std::optional<cli_parse::cmdline::SubcommandMatch> sub = matches.take_subcommand();
  std::optional<cli_parse::cmdline::SubcommandMatch> nested;
  if (sub) {
    command = sub->name;
    nested = sub->matches->take_subcommand();
    if (nested) command.append(" ").append(nested->name);
  } else {
    command = "external";
  }
  line("command", command);

  const vcs::Global& g = o.global;
  line("dir", g.dir.native());
  line("verbose", std::to_string(g.verbose));
  line("quiet", word(g.quiet));
  line("color", g.color);
  line("pager", word(g.pager));

  if (!sub) {
    line("external", matches.external_name());
    each("arg", matches.external());
  } else if (command == "commit") {
    const vcs::Commit& c = o.commit;
    each("message", c.message);
    line("all", word(c.all));
    line("amend", word(c.amend));
    optional("fixup", c.fixup, "none");
    optional("gpg_sign", c.gpg_sign, "none");
    optional("author", c.author, "none");
  } else if (command == "log") {
    const vcs::Log& l = o.log;
    line("max_count", l.max_count ? std::to_string(*l.max_count) : "none");
    line("oneline", word(l.oneline));
    each("author", l.author);
    optional("grep", l.grep, "none");
    each("rev", l.rev);
    each("path", l.path);
  } else if (command == "remote add") {
    const vcs::RemoteAdd& r = o.remote_add;
    line("name", r.name);
    line("url", r.url);
    each("track", r.track);
    line("tags", word(r.tags));
  } else if (command == "remote remove") {
    line("name", o.remote_remove.name);
  } else if (command == "push") {
    const vcs::Push& p = o.push;
    optional("remote", p.remote, "none");
    each("refspec", p.refspec);
    line("force", word(p.force));
    optional("force_with_lease", p.force_with_lease, "none");
    each("push_option", p.push_option);
  } else if (command == "cp") {
    for (const std::filesystem::path& src : o.cp.src) line("src", src.native());
    line("dest", o.cp.dest.native());
    line("recursive", word(o.cp.recursive));
  } else if (command == "config") {
    const vcs::Config& c = o.config;
    optional("get", c.get, "none");
    each("set", c.set);
    line("list", word(c.list));
    optional("type", c.type, "none");
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  vcs::Options options;
  return cli_parse::cmdline::run(vcs::command(options), argc, argv,
                                 [&](Matches& matches) { return report(options, matches); });
}
