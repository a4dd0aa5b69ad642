#pragma once

namespace platform {

// The slot of one process-wide service: Service::instance() answers the
// implementation that the program's wiring (or a test) installed with
// Service::setInstance(), else Service::fallback(), the service's own
// default. setInstance(nullptr) puts the default back.
//
//     class Clock : public platform::ServiceSlot<Clock>
//     {
//         ...
//         static Clock &fallback(); // the steady clock
//     };
template <typename Service> class ServiceSlot
{
public:
    static Service &instance()
    {
        Service *service = installed();
        return service ? *service : Service::fallback();
    }
    static void setInstance(Service *service) { installed() = service; }

private:
    static Service *&installed()
    {
        static Service *service = nullptr;
        return service;
    }
};

} // namespace platform
