// Placeholder translation unit for a library folder that has no sources yet.
namespace { [[maybe_unused]] int vantorel_empty_library; }
