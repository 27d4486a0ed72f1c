-- A new session at OMBREL_RATE with one stereo track "Leveled" that plays a
-- region of OMBREL_FRAMES frames, without fades. The region is a bounce of
-- the empty track, so its two files are in the session: the test writes its
-- signal into them. Prints "OMBREL_SOURCE path" for each channel.
local Directory, Rate, Frames = os.getenv("OMBREL_SESSION"), tonumber(os.getenv("OMBREL_RATE")),
  tonumber(os.getenv("OMBREL_FRAMES"))
assert(AudioEngine:set_backend("None (Dummy)", "", ""))
assert(create_session(Directory, "render", Rate))
local Track = Session:new_audio_track(2, 2, nil, 1, "Leveled", ARDOUR.PresentationInfo.max_order,
  ARDOUR.TrackMode.Normal, true):front()
local Region = Track:bounce_range(0, Frames, ARDOUR.InterThreadInfo(), ARDOUR.LuaAPI.nil_proc(), false, "signal")
assert(not Region:isnil())
Region:to_audioregion():set_fade_in_active(false)
Region:to_audioregion():set_fade_out_active(false)
Track:playlist():add_region(Region, Temporal.timepos_t(0), 1, false, 0, 0, false)
for c = 0, 1 do print("OMBREL_SOURCE " .. Region:source(c):to_filesource():path()) end
Session:save_state("", false, false, false, false, false)
close_session()
print("OMBREL_DONE")
quit()
