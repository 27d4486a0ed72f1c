-- Opens the session ArdourPrepare.lua made and bounces the track through
-- the plug-in. With OMBREL_URI set, the plug-in of that URI is added first
-- and its control ports set from OMBREL_SETTINGS ("port=value ..."); without
-- it the session's own plug-in renders with the values the session saved.
-- Prints "OMBREL_RENDERED path" for each channel, then saves the session.
local Directory, Frames = os.getenv("OMBREL_SESSION"), tonumber(os.getenv("OMBREL_FRAMES"))
assert(AudioEngine:set_backend("None (Dummy)", "", ""))
assert(load_session(Directory, "render"))
local Track = Session:route_by_name("Leveled"):to_track()
local Plugin
local Uri = os.getenv("OMBREL_URI")
if Uri then
  Plugin = ARDOUR.LuaAPI.new_plugin(Session, Uri, ARDOUR.PluginType.LV2, "")
  assert(not Plugin:isnil(), "no LV2 plug-in " .. Uri)
  assert(Track:add_processor_by_index(Plugin, 0, nil, true) == 0)
  for Port, Value in string.gmatch(os.getenv("OMBREL_SETTINGS"), "(%d+)=(%S+)") do
    assert(ARDOUR.LuaAPI.set_processor_param(Plugin, tonumber(Port), tonumber(Value)))
  end
else
  Plugin = Track:nth_plugin(0)
  assert(not Plugin:isnil(), "the session has no plug-in")
end
local Rendered = Track:bounce_range(0, Frames, ARDOUR.InterThreadInfo(), Plugin, true, "rendered")
assert(not Rendered:isnil())
for c = 0, 1 do print("OMBREL_RENDERED " .. Rendered:source(c):to_filesource():path()) end
Session:save_state("", false, false, false, false, false)
close_session()
print("OMBREL_DONE")
quit()
