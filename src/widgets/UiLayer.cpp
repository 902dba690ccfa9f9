// Keeps the UI library non-empty until its first window lands.
namespace Brindlemar { void uiLayerAnchor() {} }
