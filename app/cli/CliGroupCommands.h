#pragma once

namespace brevann {

class CliContext;

// The commands on groups and bookmarks: groups, group add, group delete,
// group assign, group remove, bookmarks, bookmark set.
class CliGroupCommands {
public:
    explicit CliGroupCommands(CliContext& cli) : m_cli(cli) { }

    int groups();
    int addGroup();
    int deleteGroup();
    int setMembers(bool assign);
    int bookmarks();
    int setBookmark();

private:
    CliContext& m_cli;
};

}  // namespace brevann
