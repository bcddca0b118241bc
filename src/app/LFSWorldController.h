#pragma once

class CommandTable;
class LFSWorldService;

// The LFSWorld commands: "Update World Records" and "Update Personal Bests" start their requests
// through the service, and the ranks page reports here what changes the LFSWorld rule.
class LFSWorldController final
{
public:
    LFSWorldController(CommandTable &commands, LFSWorldService &service);

    // The car or track filter list changed its selection.
    void ranksFilterChanged();
    // The ranks grid shows another level.
    void ranksLevelChanged();

    // The service that runs the requests, for those who follow their answers or pace them.
    LFSWorldService &service() { return m_service; }

private:
    LFSWorldService &m_service;
};
