import sys, subprocess, time, os
import gi
gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib
prog, work = sys.argv[1], sys.argv[2]
p = subprocess.Popen([prog], cwd=work)
Atspi.init()
def pump(sec):
    end = time.time()+sec
    ctx = GLib.MainContext.default()
    while time.time() < end:
        while ctx.iteration(False): pass
        time.sleep(0.01)
frame=None
for _ in range(200):
    pump(0.05)
    d = Atspi.get_desktop(0)
    for i in range(d.get_child_count()):
        app = d.get_child_at_index(i)
        if app is None: continue
        for j in range(app.get_child_count()):
            w = app.get_child_at_index(j)
            if w and w.get_name() == "ALIGNO Monoposte/Réseau par Quennvar": frame = w
    if frame: break
print("frame", frame)
def dump(o, depth=0):
    if depth > 6: return
    try:
        print("  "*depth, o.get_role_name(), repr(o.get_name()), repr(o.get_description()), o.get_child_count())
    except Exception as e:
        print("  "*depth, "ERR", e); return
    n = o.get_child_count()
    for i in range(min(n, 5)):
        dump(o.get_child_at_index(i), depth+1)
if frame: dump(frame)
p.terminate(); p.wait()
