// The web server's public face: WebServer makes this run's token and run
// id and hands the rest to the server loop on its own thread.
#include "server/web_server.h"

#include "server/server_loop.h"

#include <random>
#include <string>
#include <utility>

namespace sheethost {

std::string MakeToken()
{
    std::random_device device;
    std::uniform_int_distribution<int> digit(0, 15);
    std::string token;
    for (int i = 0; i < 32; ++i) {
        token += "0123456789abcdef"[digit(device)];
    }
    return token;
}

struct WebServer::Impl {
    Impl(WebServerOptions options, MachineSide machine)
        : loop(std::move(options), std::move(machine))
    {
    }
    server::ServerLoop loop;
};

WebServer::WebServer(WebServerOptions options, MachineSide machine)
    : impl_(std::make_unique<Impl>(std::move(options), std::move(machine))), token_(MakeToken()),
      runId_(MakeToken())
{
}

WebServer::~WebServer()
{
    Stop();
}

std::string WebServer::Address() const
{
    const std::string &listen = impl_->loop.Options().listenAddress;
    const std::string host = server::IsWildcard(listen) ? "127.0.0.1" : server::HostPart(listen);
    return "http://" + host + ":" + std::to_string(port_) + "/?token=" + token_;
}

std::string WebServer::Start()
{
    return impl_->loop.Start(token_, runId_, port_);
}

void WebServer::Run()
{
    impl_->loop.Run();
}

void WebServer::Stop()
{
    impl_->loop.Stop();
}

} // namespace sheethost
