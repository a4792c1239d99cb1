#!/usr/bin/env python3
# Unity builds compile several sources as one: lists names defined in the
# anonymous namespaces of more than one source of the same library, which
# would clash when they land in the same batch. Exit status 1 when any.
import re,os,collections,sys
root_dir=sys.argv[1] if len(sys.argv)>1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
def target(path):
    rel=os.path.relpath(path,root_dir)
    parts=rel.split('/')
    if parts[0]=='src': return 'src/'+parts[1]+('/ui' if '/ui/' in rel else '')
    if parts[0]=='tests': return 'tests/'+parts[1]+('/ui' if '/ui/' in rel else '')
    return parts[0]
libs=collections.defaultdict(lambda: collections.defaultdict(set))
pat_const=re.compile(r'^(?:inline\s+)?(?:static\s+)?(?:constexpr|const)\s+[\w:<>]+(?:\s*\*)?\s+(\w+)\s*(?:\[|=|\{|;)', re.M)
pat_enum=re.compile(r'^enum\s+(?:class\s+)?(\w+)', re.M)
pat_func=re.compile(r'^(?:static\s+|inline\s+)?[\w:<>,\*&]+(?:\s+[\w:<>,\*&]+)*?\s+\*?&?(\w+)\s*\([^;{]*\)\s*(?:const\s*)?\{', re.M)
pat_struct=re.compile(r'^(?:struct|class)\s+(\w+)\s*(?:final\s*)?[:{]', re.M)
for base in ['src','tests']:
    for r,_,files in os.walk(os.path.join(root_dir,base)):
        for f in files:
            if not f.endswith('.cpp'): continue
            p=os.path.join(r,f); s=open(p,errors='replace').read()
            # only anonymous-namespace content
            chunks=[]
            for m in re.finditer(r'namespace\s*\{', s):
                depth=0; i=m.end()-1
                for j in range(i,len(s)):
                    if s[j]=='{': depth+=1
                    elif s[j]=='}':
                        depth-=1
                        if depth==0: chunks.append(s[i+1:j]); break
            # Only what stands at the top of the namespace: bodies of classes
            # and functions are dropped (their names are their own).
            def top(chunk):
                out=[]; depth=0
                for ch in chunk:
                    if ch=='{':
                        if depth==0: out.append('{')
                        depth+=1
                    elif ch=='}':
                        depth-=1
                        if depth==0: out.append('}')
                    elif depth==0: out.append(ch)
                return ''.join(out)
            text='\n'.join(top(c) for c in chunks)
            t=target(p)
            for pat in (pat_const,pat_enum,pat_struct):
                for m in pat.finditer(text): libs[t][m.group(1)].add(f)
            for m in pat_func.finditer(text):
                name=m.group(1)
                if name in ('if','for','while','switch','return'): continue
                libs[t][name].add(f)
found=False
for lib,names in sorted(libs.items()):
    for n,fs in sorted(names.items()):
        if len(fs)>1: print(lib,n,sorted(fs)); found=True
sys.exit(1 if found else 0)
