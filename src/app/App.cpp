// The application: command line, window or headless loop, scene registration and automation.
namespace app {}
