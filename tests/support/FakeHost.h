#pragma once

namespace korvtest {

// Installs a layer's fake host for the life of its owner and puts back the
// host that was installed before, so fakes nest. The owner declares it as its
// last member: the fake is whole before it is installed and removed before it
// comes apart.
template <typename THost> class HostInstall final {
public:
    explicit HostInstall(THost* host) : mPrevious(THost::Installed()) { THost::Install(host); }
    ~HostInstall() { THost::Install(mPrevious); }
    HostInstall(const HostInstall&) = delete;
    HostInstall& operator=(const HostInstall&) = delete;

private:
    THost* mPrevious;
};

} // namespace korvtest
